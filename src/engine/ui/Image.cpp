/*
 * Draws a picture into the node's rectangle, with the tint faded by the alpha handed down while
 * rendering. Sizing to the picture needs a Graphics to ask, so a request made without an app is
 * kept as a flag that Draw serves.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/runtime/App.h"

namespace tarvex::engine {

Color FadeColor(Color color, float alpha) {
  // Adding 0.5 before the cast rounds to nearest: 255 at alpha 0.5 gives 128.
  color.a = static_cast<std::uint8_t>(std::clamp(color.a * alpha + 0.5f, 0.0f, 255.0f));
  return color;
}

Image::Image(std::string name, std::string picture)
    : Node(std::move(name)), picture_(std::move(picture)) {
  SetRaycastTarget(true);
}

void Image::SetFill(ImageFill fill) {
  fill.amount = std::clamp(fill.amount, 0.0f, 1.0f);
  fill_ = fill;
}

void Image::SetFillAmount(float amount) { fill_.amount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (App* app = App::Instance()) {
    SetNativeSize(app->GetGraphics());
  } else {
    nativeSizePending_ = true;
  }
}

void Image::SetNativeSize(Graphics& g) {
  nativeSizePending_ = false;
  Vec2 natural = g.ImageNaturalSize(picture_);
  if (natural.x > 0 && natural.y > 0) SetSize(natural);
}

Rect Image::DrawRect(Graphics& g) {
  Rect rect = LocalRect();
  if (!preserveAspect_ || rect.w <= 0 || rect.h <= 0) return rect;
  Vec2 natural = g.ImageNaturalSize(picture_);
  if (natural.x <= 0 || natural.y <= 0) return rect;
  // The smaller ratio fits both sides: a 200x100 picture in a 100x100 rectangle scales by 0.5 to
  // 100x50, with 25 left above and below.
  const float scale = std::min(rect.w / natural.x, rect.h / natural.y);
  const float w = natural.x * scale, h = natural.y * scale;
  return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

void Image::Draw(Graphics& g, const Affine& world, float alpha) {
  // Done before the early return, so a fully transparent picture is sized too.
  if (nativeSizePending_) SetNativeSize(g);
  if (picture_.empty() || tint_.a == 0) return;
  g.DrawImage(picture_, world, DrawRect(g), FadeColor(tint_, alpha), fill_);
}

}  // namespace tarvex::engine
