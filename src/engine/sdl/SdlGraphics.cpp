#include "engine/sdl/SdlGraphics.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/base/Trace.h"
#include "engine/sdl/CanvasRule.h"

namespace tarvex::engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kLargestFontPixels = 600;
// Prepared pictures turned into textures per frame, in pixels (about two full-screen pictures at
// phone size), so uploading never makes a frame slow.
constexpr long kUploadBudget = 1L << 20;
constexpr std::chrono::microseconds kUploadTime{2000};
const std::vector<int> kQuadIndices{0, 1, 2, 0, 2, 3};
constexpr std::chrono::microseconds kLayoutsBeforeUploads{1000};
// Pictures no longer drawn are kept up to this many screens' worth of pixels, for the screen or
// dialog just left; the sizes a scale animation passed through are the first to go.
constexpr size_t kKeptScreens = 3;
// Texts are laid out again cheaply; their rasters not drawn lately get a screen's worth.
constexpr size_t kKeptTextScreens = 1;

// The main thread's processor time, which other work on a busy machine does not inflate; the
// clock where the platform has no thread clock.
std::chrono::microseconds ThreadTime() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
  return std::chrono::seconds(t.tv_sec) +
         std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(t.tv_nsec));
}

float Scale(const Affine& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

// A pixel of `colour` as the renderer modulates it by `tint`.
Color Tinted(Color colour, Color tint) {
  const auto times = [](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a * b / 255);
  };
  return {times(colour.r, tint.r), times(colour.g, tint.g), times(colour.b, tint.b),
          times(colour.a, tint.a)};
}

}  // namespace

bool SdlGraphics::Open(std::string& error) { return fonts_.Open(error); }

void SdlGraphics::SetRenderer(SDL_Renderer* renderer) {
  renderer_ = renderer;
  text_.ClearTextures();
  pictures_.ClearTextures();
  clips_.clear();
  ops_.clear();
  hiddenTexts_.clear();
  replay_.Forget();
  SDL_RendererInfo info{};
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlGraphics::SetPixelSize(int width, int height) {
  pixels_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  canvas_ = CanvasRule::ForScreen(pixels_.x, pixels_.y);
  scale_ = {pixels_.x / canvas_.x, pixels_.y / canvas_.y};
  const size_t screenBytes = static_cast<size_t>(pixels_.x) * static_cast<size_t>(pixels_.y) * 4;
  pictures_.SetTextureBudget(kKeptScreens * screenBytes);
  text_.SetTextureBudget(kKeptTextScreens * screenBytes);
  replay_.Forget();
}

void SdlGraphics::BeginFrame(Color clear) {
  pictures_.NextFrame();
  text_.NextFrame();
  clips_.clear();
  ops_.clear();
  textLayoutScales_.clear();
  clear_ = clear;
  clearPending_ = true;
}

void SdlGraphics::AfterPresent() {
  const auto frameWork =
      workSince_.count() > 0 ? ThreadTime() - workSince_ : std::chrono::microseconds{0};
  // Laying out texts can open fonts (about a millisecond each); a frame that had to leaves the
  // uploads to the next one.
  auto begin = std::chrono::steady_clock::now();
  for (const Op& op : hiddenTexts_) {
    int pixelSize = LayoutPixels(op);
    if (pixelSize < 1) continue;
    const float f = op.style.size / static_cast<float>(pixelSize);
    text_.Lay(op.what, op.style, pixelSize, op.local.w / f);
  }
  hiddenTexts_.clear();
  const bool longFrame = frameWork > kLongFrameWork && deferredUploads_ < kMostDeferredUploads;
  if (std::chrono::steady_clock::now() - begin > kLayoutsBeforeUploads || longFrame) {
    ++deferredUploads_;
  } else {
    deferredUploads_ = 0;
    if (renderer_ && pictures_.PreparedPending() > 0) {
      Trace::Span span("picture uploads");
      pictures_.UploadPrepared(renderer_, kUploadBudget, kUploadTime);
    }
  }
  workSince_ = ThreadTime();
}

bool SdlGraphics::KeepsLastFrame() {
  // A renderer that keeps its picture between frames only: a graphics card's next buffer holds
  // nothing to keep.
  if (!software_ || holdFrames_ || !renderer_) return false;
  // Every picture the frame would draw is seen, in order, as drawing would see it.
  bool waits = false, hidden = false;
  for (const Op& op : ops_) {
    if (op.kind == Op::Kind::Clip) hidden = op.clipped && (op.clip.w <= 0 || op.clip.h <= 0);
    if (op.kind != Op::Kind::Image || hidden) continue;
    if (op.fill.method != ImageFill::Method::Full && op.fill.amount <= 0) continue;
    const Vec2 pixels = ImagePixels(op.xf, op.local);
    waits = pictures_.Waits(op.what, pixels.x, pixels.y) || waits;
  }
  // A screen appears at most a couple of frames late; then a frame waits.
  keptFrames_ = waits && keptFrames_ < kMostKeptFrames ? keptFrames_ + 1 : 0;
  return keptFrames_ > 0;
}

void SdlGraphics::Flush() {
  if (!renderer_) {
    ops_.clear();
    return;
  }
  SetClip(nullptr);
  hidden_ = false;
  // A screen's opaque background drawn first replaces every pixel the clear would set.
  if (clearPending_ && !(!ops_.empty() && CopiesOverTarget(ops_.front()))) {
    if (holdFrames_) {
      replay_.Clear({clear_.r, clear_.g, clear_.b, clear_.a});
    } else {
      SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
      SDL_RenderClear(renderer_);
    }
  }
  clearPending_ = false;
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Op::Kind::Shape:
        Submit(nullptr, op.vertices, op.indices);
        break;
      case Op::Kind::Image:
        DrawQueuedImage(op);
        break;
      case Op::Kind::Text:
        DrawQueuedText(op);
        break;
      case Op::Kind::Clip:
        // SDL treats an empty clip rectangle as no clipping, so a clip that hides everything is
        // handled here.
        hidden_ = op.clipped && (op.clip.w <= 0 || op.clip.h <= 0);
        SetClip(op.clipped && !hidden_ ? &op.clip : nullptr);
        break;
    }
  }
  ops_.clear();
  hidden_ = false;
}

SDL_Vertex SdlGraphics::Vertex(const Affine& xf, Vec2 local, Color color, Vec2 uv) const {
  return {ToPixel(xf.Apply(local)), {color.r, color.g, color.b, color.a}, {uv.x, uv.y}};
}

void SdlGraphics::Submit(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices) {
  if (!renderer_ || vertices.empty() || hidden_) return;
  if (holdFrames_) {
    replay_.Add(texture, vertices, indices);
    return;
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void SdlGraphics::Queue(std::vector<SDL_Vertex> vertices, std::vector<int> indices) {
  if (!renderer_ || vertices.empty()) return;
  Op op;
  op.vertices = std::move(vertices);
  op.indices = std::move(indices);
  ops_.push_back(std::move(op));
}

std::vector<SDL_Vertex> SdlGraphics::QuadVertices(const Affine& xf, Rect r, Color color, Vec2 uv0,
                                                  Vec2 uv1) const {
  // uv0 is the texture point at the rectangle's top left, uv1 at its bottom right.
  return {Vertex(xf, {r.x, r.y + r.h}, color, uv0),
          Vertex(xf, {r.x + r.w, r.y + r.h}, color, {uv1.x, uv0.y}),
          Vertex(xf, {r.x + r.w, r.y}, color, uv1), Vertex(xf, {r.x, r.y}, color, {uv0.x, uv1.y})};
}

void SdlGraphics::Quad(SDL_Texture* texture, const Affine& xf, Rect r, Color color, Vec2 uv0,
                       Vec2 uv1) {
  Submit(texture, QuadVertices(xf, r, color, uv0, uv1), kQuadIndices);
}

std::optional<SDL_Rect> SdlGraphics::UnscaledPlace(SDL_Texture* texture,
                                                   const std::vector<SDL_Vertex>& quad) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return std::nullopt;
  // Corners in QuadVertices' order: 0 and 3 share the rectangle's left edge, 1 and 2 its right.
  const SDL_Vertex &a = quad[0], &b = quad[1], &c = quad[2], &d = quad[3];
  const bool upright = a.position.x == d.position.x && b.position.x == c.position.x &&
                       a.position.y == b.position.y && c.position.y == d.position.y;
  // Not mirrored: the texture runs the way the screen does on both axes.
  const bool unflipped =
      (b.position.x - a.position.x) * (b.tex_coord.x - a.tex_coord.x) > 0 &&
      (d.position.y - a.position.y) * (d.tex_coord.y - a.tex_coord.y) > 0;
  if (!upright || !unflipped || a.position.x > c.position.x || a.position.y > c.position.y)
    return std::nullopt;
  // The software renderer truncates a rectangle's corner and its size to whole pixels; a quad it
  // would copy unscaled is placed where it would place it.
  const SDL_Rect place{static_cast<int>(a.position.x), static_cast<int>(a.position.y),
                       static_cast<int>(c.position.x - a.position.x),
                       static_cast<int>(c.position.y - a.position.y)};
  if (place.w != w || place.h != h) return std::nullopt;
  return place;
}

void SdlGraphics::Copy(SDL_Texture* texture, const SDL_Rect& part, const SDL_Rect& place,
                       Color color, bool blend) {
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopy(renderer_, texture, &part, &place);
}

bool SdlGraphics::CopyInParts(SDL_Texture* texture, const std::vector<SDL_Vertex>& quad,
                              Color color) {
  const SvgPictures::Look* look = SvgPictures::LookOf(texture);
  // Faded, the middle blends too; a graphics card blends as fast as it copies.
  if (!software_ || !look || color.a != 255 || (!look->opaque && look->inside.w <= 0))
    return false;
  const std::optional<SDL_Rect> place = UnscaledPlace(texture, quad);
  if (!place) return false;
  // Opaque pixels are copied, not blended: the same pixels (the target is opaque), and SDL's
  // software renderer copies several times faster.
  if (look->opaque) {
    Copy(texture, {0, 0, place->w, place->h}, *place, color, false);
    return true;
  }
  const SDL_Rect& in = look->inside;
  const int w = place->w, h = place->h;
  // The middle, then the bands above and below it and the strips either side.
  const SDL_Rect parts[] = {in,
                            {0, 0, w, in.y},
                            {0, in.y + in.h, w, h - in.y - in.h},
                            {0, in.y, in.x, in.h},
                            {in.x + in.w, in.y, w - in.x - in.w, in.h}};
  bool blend = false;
  for (const SDL_Rect& part : parts) {
    if (part.w > 0 && part.h > 0) {
      Copy(texture, part, {place->x + part.x, place->y + part.y, part.w, part.h}, color, blend);
    }
    blend = true;
  }
  return true;
}

bool SdlGraphics::CopiesOverTarget(const Op& op) {
  if (!software_ || op.kind != Op::Kind::Image || op.fill.method != ImageFill::Method::Full ||
      op.color.a != 255) {
    return false;
  }
  std::vector<SDL_Vertex> quad = QuadVertices(op.xf, op.local, op.color, {0, 0}, {1, 1});
  if (!CoversTarget(quad)) return false;
  const Vec2 pixels = ImagePixels(op.xf, op.local);
  SDL_Texture* texture = pictures_.Texture(renderer_, op.what, pixels.x, pixels.y);
  const SvgPictures::Look* look = SvgPictures::LookOf(texture);
  const std::optional<SDL_Rect> place = texture ? UnscaledPlace(texture, quad) : std::nullopt;
  return look && look->opaque && place && place->x == 0 && place->y == 0 &&
         place->w == static_cast<int>(pixels_.x) && place->h == static_cast<int>(pixels_.y);
}

bool SdlGraphics::CoversTarget(const std::vector<SDL_Vertex>& quad) const {
  // Every corner of the target must lie inside the (convex) quad.
  float sign = 0;
  for (size_t i = 0; i < quad.size(); ++i) {
    SDL_FPoint a = quad[i].position, b = quad[(i + 1) % quad.size()].position;
    for (SDL_FPoint p : {SDL_FPoint{0, 0}, SDL_FPoint{pixels_.x, 0}, SDL_FPoint{0, pixels_.y},
                         SDL_FPoint{pixels_.x, pixels_.y}}) {
      float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      if (std::fabs(cross) < 1e-3f) continue;  // on the edge
      if (sign == 0) sign = cross;
      if ((cross > 0) != (sign > 0)) return false;
    }
  }
  return sign != 0;
}

void SdlGraphics::DropHidden() {
  for (const Op& op : ops_) {
    if (op.kind == Op::Kind::Image) {
      Vec2 pixels = ImagePixels(op.xf, op.local);
      pictures_.Prepare(op.what, pixels.x, pixels.y, false);
    } else if (op.kind == Op::Kind::Text) {
      hiddenTexts_.push_back(op);
    }
  }
  ops_.clear();
  clearPending_ = false;
}

void SdlGraphics::FillRect(const Affine& xf, Rect local, Color color) {
  std::vector<SDL_Vertex> quad = QuadVertices(xf, local, color, {0, 0}, {1, 1});
  if (color.a == 255 && clips_.empty() && CoversTarget(quad)) DropHidden();
  Queue(std::move(quad), kQuadIndices);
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
  Queue(std::move(vertices), std::move(indices));
}

void SdlGraphics::DrawLine(const Affine& xf, Vec2 from, Vec2 to, float width, Color color) {
  Vec2 d = to - from;
  float length = d.Length();
  if (length <= 0 || width <= 0) return;
  Vec2 n = Vec2{-d.y, d.x} * (width / 2 / length);
  Queue({Vertex(xf, from + n, color), Vertex(xf, to + n, color), Vertex(xf, to - n, color),
         Vertex(xf, from - n, color)},
        kQuadIndices);
}

Vec2 SdlGraphics::ImagePixels(const Affine& xf, Rect local) const {
  SDL_FPoint o = ToPixel(xf.Apply({local.x, local.y}));
  SDL_FPoint right = ToPixel(xf.Apply({local.x + local.w, local.y}));
  SDL_FPoint up = ToPixel(xf.Apply({local.x, local.y + local.h}));
  return {std::hypot(right.x - o.x, right.y - o.y), std::hypot(up.x - o.x, up.y - o.y)};
}

void SdlGraphics::DrawImage(const std::string& path, const Affine& xf, Rect local, Color tint,
                            ImageFill fill) {
  if (local.w == 0 || local.h == 0 || !renderer_) return;
  if (fill.method != ImageFill::Method::Full && fill.amount <= 0) return;
  Op op;
  op.kind = Op::Kind::Image;
  op.what = path;
  op.xf = xf;
  op.local = local;
  op.color = tint;
  op.fill = fill;
  ops_.push_back(std::move(op));
}

void SdlGraphics::PrepareImage(const std::string& path, Vec2 canvasSize) {
  pictures_.Prepare(path, canvasSize.x * scale_.x, canvasSize.y * scale_.y);
}

void SdlGraphics::DrawQueuedImage(const Op& op) {
  if (hidden_) return;
  const Rect& local = op.local;
  float amount =
      op.fill.method == ImageFill::Method::Full ? 1.0f : std::clamp(op.fill.amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  Vec2 pixels = ImagePixels(op.xf, local);
  SDL_Texture* texture = pictures_.Texture(renderer_, op.what, pixels.x, pixels.y);
  if (!texture) return;
  switch (op.fill.method) {
    case ImageFill::Method::Full: {
      const SvgPictures::Look* look = SvgPictures::LookOf(texture);
      if (look && look->single) {
        // A picture of one colour (a dimmer) is a fill of that colour: blending its scaled
        // raster costs many times more.
        Submit(nullptr, QuadVertices(op.xf, local, Tinted(*look->single, op.color), {0, 0}, {1, 1}),
               kQuadIndices);
        break;
      }
      std::vector<SDL_Vertex> quad = QuadVertices(op.xf, local, op.color, {0, 0}, {1, 1});
      if (CopyInParts(texture, quad, op.color)) break;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      Submit(texture, quad, kQuadIndices);
      break;
    }
    case ImageFill::Method::Horizontal:  // fills from the left
      Quad(texture, op.xf, {local.x, local.y, local.w * amount, local.h}, op.color, {0, 0},
           {amount, 1});
      break;
    case ImageFill::Method::Vertical:  // fills from the bottom
      Quad(texture, op.xf, {local.x, local.y, local.w, local.h * amount}, op.color, {0, 1 - amount},
           {1, 1});
      break;
    case ImageFill::Method::Radial360:
      RadialFill(texture, op.xf, local, op.color, amount);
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
  if (utf8.empty() || !renderer_) return;
  Op op;
  op.kind = Op::Kind::Text;
  op.what = utf8;
  op.style = style;
  op.xf = xf;
  op.local = local;
  op.color = color;
  if (!textLayoutScales_.empty()) op.layoutScale = textLayoutScales_.back();
  ops_.push_back(std::move(op));
}

void SdlGraphics::PushTextLayoutScale(float factor) {
  textLayoutScales_.push_back(textLayoutScales_.empty() ? factor
                                                        : textLayoutScales_.back() * factor);
}

void SdlGraphics::PopTextLayoutScale() {
  if (!textLayoutScales_.empty()) textLayoutScales_.pop_back();
}

int SdlGraphics::LayoutPixels(const Op& op) const {
  return FontPixels(op.style, Scale(op.xf) * op.layoutScale * scale_.x);
}

void SdlGraphics::DrawQueuedText(const Op& op) {
  if (hidden_) return;
  const TextStyle& style = op.style;
  const Rect& local = op.local;
  int pixelSize = LayoutPixels(op);
  if (pixelSize < 1) return;
  const float f = style.size / static_cast<float>(pixelSize);  // local units per font pixel
  const TextRenderer::Layout& layout = text_.Lay(op.what, style, pixelSize, local.w / f);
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
      Color c = op.color;
      if (run.tagged) {
        c = run.color;
        c.a = static_cast<std::uint8_t>((run.color.a * op.color.a + 127) / 255);
      }
      float runTop = lineTop - run.top * f;
      float runHeight = static_cast<float>(th) * f;
      Quad(texture, op.xf,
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

void SdlGraphics::SetClip(const SDL_Rect* clip) {
  if (holdFrames_) {
    replay_.Clip(clip);
  } else {
    SDL_RenderSetClipRect(renderer_, clip);
  }
}

void SdlGraphics::ApplyClip() {
  if (!renderer_) return;
  Op op;
  op.kind = Op::Kind::Clip;
  op.clipped = !clips_.empty();
  if (op.clipped) op.clip = clips_.back();
  ops_.push_back(std::move(op));
}

}  // namespace tarvex::engine
