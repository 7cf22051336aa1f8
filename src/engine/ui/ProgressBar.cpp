/*
 * Draws a bar in two layers, the background first and then a fill sized by a value that SetValue
 * keeps within 0..1.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Graphics.h"
#include "engine/ui/Image.h"

namespace tarvex::engine {

void ProgressBar::SetValue(float value) {
  // NaN would pass through clamp unchanged, so it becomes 0 here.
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void ProgressBar::Draw(Graphics& g, const Affine& world, float alpha) {
  const Rect rect = LocalRect();
  if (!backgroundPicture_.empty()) {
    g.DrawImage(backgroundPicture_, world, rect, FadeColor(Color::White(), alpha));
  } else if (backgroundColor_.a > 0) {
    g.FillRect(world, rect, FadeColor(backgroundColor_, alpha));
  }
  if (value_ <= 0) return;
  if (!fillPicture_.empty()) {
    // The rectangle stays whole and value_ goes in as the fill amount; the plain fill below
    // shrinks its width instead.
    g.DrawImage(fillPicture_, world, rect, FadeColor(fillColor_, alpha),
                {ImageFill::Method::Horizontal, value_});
  } else {
    g.FillRect(world, {rect.x, rect.y, rect.w * value_, rect.h}, FadeColor(fillColor_, alpha));
  }
}

}  // namespace tarvex::engine
