#pragma once
// A text in the node's rectangle: style, colour, rich-text colour tags (handled by the renderer),
// and best fit, which picks the largest whole font size between a minimum and a maximum at which
// the text fits the rectangle.
#include <string>

#include "engine/runtime/Graphics.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {

class Text : public Node {
 public:
  explicit Text(std::string name = "Text", std::string text = {});

  const std::string& String() const { return text_; }
  void SetString(std::string text);
  const TextStyle& Style() const { return style_; }
  void SetStyle(const TextStyle& style);
  void SetFontSize(float size);
  void SetAlignment(HAlign h, VAlign v);
  Color TextColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool enabled, float minSize = 10, float maxSize = 0);
  float MinSize() const { return minSize_; }
  float MaxSize() const { return maxSize_; }
  // The font size the text is drawn at: the style's size, or the best-fit choice.
  float FontSizeUsed(Graphics& g);

  // The size the text needs on one line (or wrapped at the node's width when it wraps), at the
  // style's font size.
  float PreferredWidth(Graphics& g);
  float PreferredHeight(Graphics& g);

  // A copy of the text in `color`, `offset` units away, drawn under it; alpha 0 draws none.
  void SetShadow(Color color, Vec2 offset = {0, -4}) {
    shadow_ = color;
    shadowOffset_ = offset;
  }
  Color Shadow() const { return shadow_; }

  void Draw(Graphics& g, const Affine& world, float alpha) override;

 private:
  std::string text_;
  Color shadow_{0, 0, 0, 0};
  Vec2 shadowOffset_;
  TextStyle style_;
  Color color_ = Color::Black();
  bool bestFit_ = false;
  float minSize_ = 10;
  float maxSize_ = 0;  // 0: the style's size
  // Best fit is measured again only when something it depends on changed.
  bool fitValid_ = false;
  Vec2 fitBox_;
  float fitSize_ = 0;
};

}  // namespace tarvex::engine
