#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace tarvex::engine {

Text::Text(std::string name, std::string text) : Node(std::move(name)), text_(std::move(text)) {}

void Text::SetString(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  fitValid_ = false;
}

void Text::SetStyle(const TextStyle& style) {
  style_ = style;
  fitValid_ = false;
}

void Text::SetFontSize(float size) {
  style_.size = size;
  fitValid_ = false;
}

void Text::SetAlignment(HAlign h, VAlign v) {
  style_.hAlign = h;
  style_.vAlign = v;
}

void Text::SetBestFit(bool enabled, float minSize, float maxSize) {
  bestFit_ = enabled;
  minSize_ = std::max(1.0f, minSize);
  maxSize_ = maxSize;
  fitValid_ = false;
}

float Text::FontSizeUsed(Graphics& g) {
  if (!bestFit_) return style_.size;
  if (fitValid_ && fitBox_ == Size()) return fitSize_;
  const int high = static_cast<int>(std::floor(maxSize_ > 0 ? maxSize_ : style_.size));
  const int low = static_cast<int>(std::ceil(minSize_));
  const Vec2 box = Size();
  TextStyle probe = style_;
  Vec2 need;
  auto fits = [&](int size) {
    probe.size = static_cast<float>(size);
    need = g.MeasureText(text_, probe, style_.wrap ? box.x : 0);
    return need.x <= box.x + 0.01f && need.y <= box.y + 0.01f;
  };
  // Text size grows with the font size, so the largest fitting size lies between the largest
  // size known to fit (`lo`) and the smallest known not to (`hi`). Every new size opens a font
  // (about a millisecond), so the search tries the largest size, then the size its overflow
  // suggests and that size's neighbour, and only then halves what is left. When even the minimum
  // does not fit, the minimum is used (the text overflows).
  int lo = low - 1, hi = high + 1;
  auto probeAt = [&](int size) {
    if (size <= lo || size >= hi) return;
    if (fits(size)) {
      lo = size;
    } else {
      hi = size;
    }
  };
  if (high >= low) {
    probeAt(high);
    if (lo < high && need.x > 0 && need.y > 0) {
      float shrink = std::min(box.x / need.x, box.y / need.y);
      int guess =
          std::clamp(static_cast<int>(std::floor(static_cast<float>(high) * shrink)), low, high);
      probeAt(guess);
      probeAt(lo == guess ? guess + 1 : guess - 1);
    }
    while (hi - lo > 1) probeAt(lo + (hi - lo) / 2);
  }
  int best = lo >= low ? lo : low;
  fitSize_ = static_cast<float>(best);
  fitBox_ = box;
  fitValid_ = true;
  return fitSize_;
}

float Text::PreferredWidth(Graphics& g) {
  return g.MeasureText(text_, style_, style_.wrap ? Size().x : 0).x;
}

float Text::PreferredHeight(Graphics& g) {
  return g.MeasureText(text_, style_, style_.wrap ? Size().x : 0).y;
}

void Text::Draw(Graphics& g, const Affine& world, float alpha) {
  if (text_.empty() || color_.a == 0) return;
  TextStyle style = style_;
  style.size = FontSizeUsed(g);
  if (shadow_.a > 0) {
    g.DrawText(text_, style, world * Affine::Translate(shadowOffset_), LocalRect(),
               FadeColor(shadow_, alpha));
  }
  g.DrawText(text_, style, world, LocalRect(), FadeColor(color_, alpha));
}

}  // namespace tarvex::engine
