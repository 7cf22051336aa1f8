/*
 * Draws one string into the node's rectangle, fading its colour by the alpha handed to Draw.
 */
#include "scene/header/HeaderText.h"

#include <algorithm>

namespace tarvex {

HeaderText::HeaderText(std::string name, engine::Vec2 size, float fontSize, bool bold,
                       engine::Color color)
    : engine::Node(std::move(name)), color_(color) {
  SetSize(size);
  style_.size = fontSize;
  style_.bold = bold;
}

void HeaderText::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  if (text_.empty()) return;
  engine::Color c = color_;
  // Adding 0.5 rounds instead of truncating: half of 255 is 127.5, which becomes 128.
  c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.a + 0.5f);
  g.DrawText(text_, style_, world, LocalRect(), c);
}

}  // namespace tarvex
