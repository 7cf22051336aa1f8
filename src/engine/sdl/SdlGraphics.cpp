#include "engine/sdl/SdlGraphics.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/CanvasRule.h"

namespace tarvex::engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kLargestFontPixels = 600;

float Scale(const Affine& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

}  // namespace

bool SdlGraphics::Open(std::string& error) { return fonts_.Open(error); }

void SdlGraphics::SetRenderer(SDL_Renderer* renderer) {
  renderer_ = renderer;
  text_.ClearTextures();
  pictures_.ClearTextures();
  clips_.clear();
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlGraphics::SetPixelSize(int width, int height) {
  pixels_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  canvas_ = CanvasRule::ForScreen(pixels_.x, pixels_.y);
  scale_ = {pixels_.x / canvas_.x, pixels_.y / canvas_.y};
}

void SdlGraphics::BeginFrame(Color clear) {
  clips_.clear();
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

SDL_Vertex SdlGraphics::Vertex(const Affine& xf, Vec2 local, Color color, Vec2 uv) const {
  return {ToPixel(xf.Apply(local)), {color.r, color.g, color.b, color.a}, {uv.x, uv.y}};
}

void SdlGraphics::Submit(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices) {
  if (!renderer_ || vertices.empty()) return;
  // SDL treats an empty clip rectangle as no clipping, so a clip that hides everything is
  // handled here.
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void SdlGraphics::Quad(SDL_Texture* texture, const Affine& xf, Rect r, Color color, Vec2 uv0,
                       Vec2 uv1) {
  // uv0 is the texture point at the rectangle's top left, uv1 at its bottom right.
  Submit(texture,
         {Vertex(xf, {r.x, r.y + r.h}, color, uv0),
          Vertex(xf, {r.x + r.w, r.y + r.h}, color, {uv1.x, uv0.y}),
          Vertex(xf, {r.x + r.w, r.y}, color, uv1), Vertex(xf, {r.x, r.y}, color, {uv0.x, uv1.y})},
         {0, 1, 2, 0, 2, 3});
}

void SdlGraphics::FillRect(const Affine& xf, Rect local, Color color) {
  Quad(nullptr, xf, local, color, {0, 0}, {1, 1});
}

void SdlGraphics::FillCircle(const Affine& xf, Vec2 centre, float radius, Color color) {
  if (radius <= 0) return;
  float pixelRadius = radius * Scale(xf) * scale_.x;
  int segments = std::clamp(static_cast<int>(std::ceil(2 * kPi * pixelRadius / 6)), 12, 128);
  std::vector<SDL_Vertex> vertices{Vertex(xf, centre, color)};
  std::vector<int> indices;
  for (int i = 0; i <= segments; ++i) {
    float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    vertices.push_back(Vertex(
        xf, {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}, color));
    if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
  }
  Submit(nullptr, vertices, indices);
}

void SdlGraphics::DrawLine(const Affine& xf, Vec2 from, Vec2 to, float width, Color color) {
  Vec2 d = to - from;
  float length = d.Length();
  if (length <= 0 || width <= 0) return;
  Vec2 n = Vec2{-d.y, d.x} * (width / 2 / length);
  Submit(nullptr,
         {Vertex(xf, from + n, color), Vertex(xf, to + n, color), Vertex(xf, to - n, color),
          Vertex(xf, from - n, color)},
         {0, 1, 2, 0, 2, 3});
}

void SdlGraphics::DrawImage(const std::string& path, const Affine& xf, Rect local, Color tint,
                            ImageFill fill) {
  if (local.w == 0 || local.h == 0 || !renderer_) return;
  float amount =
      fill.method == ImageFill::Method::Full ? 1.0f : std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  SDL_FPoint o = ToPixel(xf.Apply({local.x, local.y}));
  SDL_FPoint right = ToPixel(xf.Apply({local.x + local.w, local.y}));
  SDL_FPoint up = ToPixel(xf.Apply({local.x, local.y + local.h}));
  float pixelWidth = std::hypot(right.x - o.x, right.y - o.y);
  float pixelHeight = std::hypot(up.x - o.x, up.y - o.y);
  SDL_Texture* texture = pictures_.Texture(renderer_, path, pixelWidth, pixelHeight);
  if (!texture) return;
  switch (fill.method) {
    case ImageFill::Method::Full:
      Quad(texture, xf, local, tint, {0, 0}, {1, 1});
      break;
    case ImageFill::Method::Horizontal:  // fills from the left
      Quad(texture, xf, {local.x, local.y, local.w * amount, local.h}, tint, {0, 0}, {amount, 1});
      break;
    case ImageFill::Method::Vertical:  // fills from the bottom
      Quad(texture, xf, {local.x, local.y, local.w, local.h * amount}, tint, {0, 1 - amount},
           {1, 1});
      break;
    case ImageFill::Method::Radial360:
      RadialFill(texture, xf, local, tint, amount);
      break;
  }
}

void SdlGraphics::RadialFill(SDL_Texture* texture, const Affine& xf, Rect r, Color color,
                             float amount) {
  // Clockwise from the bottom. Between the rectangle's corners its edge is straight, so the
  // fan through the start, the corners passed and the end covers the filled part exactly.
  const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  const float hw = r.w / 2, hh = r.h / 2;
  const float start = -90, sweep = 360 * amount;
  auto edgePoint = [&](float degrees) {
    float a = degrees * kPi / 180;
    float cs = std::cos(a), sn = std::sin(a);
    float t = std::min(std::fabs(cs) > 1e-6f ? std::fabs(hw / cs) : 1e30f,
                       std::fabs(sn) > 1e-6f ? std::fabs(hh / sn) : 1e30f);
    return Vec2{centre.x + cs * t, centre.y + sn * t};
  };
  std::vector<float> offsets{0};
  for (Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
    float angle = std::atan2(corner.y, corner.x) * 180 / kPi;
    float offset = std::fmod(start - angle + 720.0f, 360.0f);
    if (offset > 0 && offset < sweep) offsets.push_back(offset);
  }
  std::sort(offsets.begin(), offsets.end());
  offsets.push_back(sweep);
  auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}; };
  std::vector<SDL_Vertex> vertices{Vertex(xf, centre, color, uv(centre))};
  std::vector<int> indices;
  for (size_t i = 0; i < offsets.size(); ++i) {
    Vec2 p = edgePoint(start - offsets[i]);
    vertices.push_back(Vertex(xf, p, color, uv(p)));
    int k = static_cast<int>(i) + 1;
    if (i > 0) indices.insert(indices.end(), {0, k - 1, k});
  }
  Submit(texture, vertices, indices);
}

Vec2 SdlGraphics::ImageNaturalSize(const std::string& path) { return pictures_.NaturalSize(path); }

int SdlGraphics::FontPixels(const TextStyle& style, float scale) {
  int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 0, kLargestFontPixels);
  // Large sizes snap to a few steps, so text under a scale animation reuses its rasters instead
  // of rendering anew every frame; the quads still come out at the exact size.
  int step = pixels <= 24 ? 1 : pixels <= 64 ? 2 : pixels <= 128 ? 4 : 8;
  return (pixels + step / 2) / step * step;
}

void SdlGraphics::DrawText(const std::string& utf8, const TextStyle& style, const Affine& xf,
                           Rect local, Color color) {
  int pixelSize = FontPixels(style, Scale(xf) * scale_.x);
  if (pixelSize < 1 || utf8.empty() || !renderer_) return;
  const float f = style.size / static_cast<float>(pixelSize);  // local units per font pixel
  const TextRenderer::Layout& layout = text_.Lay(utf8, style, pixelSize, local.w / f);
  float height = layout.height * f;
  float top = style.vAlign == VAlign::Top      ? local.y + local.h
              : style.vAlign == VAlign::Bottom ? local.y + height
                                               : local.y + local.h / 2 + height / 2;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextRenderer::Line& line = layout.lines[i];
    float lineTop = top - static_cast<float>(i) * layout.lineAdvance * f;
    float width = line.width * f;
    float left = style.hAlign == HAlign::Left    ? local.x
                 : style.hAlign == HAlign::Right ? local.x + local.w - width
                                                 : local.x + (local.w - width) / 2;
    for (const TextRenderer::Run& run : line.runs) {
      SDL_Texture* texture = text_.RunTexture(renderer_, layout, run);
      if (!texture) continue;
      int tw = 0, th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      Color c = color;
      if (run.tagged) {
        c = run.color;
        c.a = static_cast<std::uint8_t>((run.color.a * color.a + 127) / 255);
      }
      float runTop = lineTop - run.top * f;
      float runHeight = static_cast<float>(th) * f;
      Quad(texture, xf,
           {left + run.x * f, runTop - runHeight, static_cast<float>(tw) * f, runHeight}, c, {0, 0},
           {1, 1});
    }
  }
}

Vec2 SdlGraphics::MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
  int pixelSize = FontPixels(style, scale_.x);
  if (pixelSize < 1 || utf8.empty()) return {};
  const float f = style.size / static_cast<float>(pixelSize);
  TextStyle measured = style;
  measured.wrap = maxWidth > 0;
  const TextRenderer::Layout& layout = text_.Lay(utf8, measured, pixelSize, maxWidth / f);
  return {layout.width * f, layout.height * f};
}

void SdlGraphics::PushClip(Rect r) {
  float x0 = r.x * scale_.x, x1 = (r.x + r.w) * scale_.x;
  float y0 = (canvas_.y - r.y - r.h) * scale_.y, y1 = (canvas_.y - r.y) * scale_.y;
  SDL_Rect rect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
  rect.w = static_cast<int>(std::ceil(x1)) - rect.x;
  rect.h = static_cast<int>(std::ceil(y1)) - rect.y;
  if (!clips_.empty()) {
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clips_.back(), &rect, &both)) both = {0, 0, 0, 0};
    rect = both;
  }
  clips_.push_back(rect);
  ApplyClip();
}

void SdlGraphics::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

void SdlGraphics::ApplyClip() {
  if (!renderer_) return;
  if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

}  // namespace tarvex::engine
