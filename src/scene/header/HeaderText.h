#pragma once
// One line of header text: a string drawn in its node's rectangle with a style and a colour.
// Scale and colour are what the header animates.
#include <string>

#include "engine/base/Math.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class HeaderText : public engine::Node {
 public:
  HeaderText(std::string name, engine::Vec2 size, float fontSize, bool bold = false,
             engine::Color color = engine::Color::White());

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  engine::Color GetColor() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  engine::TextStyle& Style() { return style_; }
  const engine::TextStyle& Style() const { return style_; }

  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;

 private:
  std::string text_;
  engine::TextStyle style_;
  engine::Color color_;
};

}  // namespace tarvex
