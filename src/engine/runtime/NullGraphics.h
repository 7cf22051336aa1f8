#pragma once
// Drawing that goes nowhere, for apps without a backend. Text measures deterministically:
// 0.55 x size per character (code point), one line per size.
#include "engine/runtime/Graphics.h"

namespace tarvex::engine {

class NullGraphics : public Graphics {
 public:
  explicit NullGraphics(Vec2 canvasSize = {1080, 1920}) : canvasSize_(canvasSize) {}
  void SetCanvasSize(Vec2 size) { canvasSize_ = size; }

  Vec2 CanvasSize() const override { return canvasSize_; }
  void FillRect(const Affine&, Rect, Color) override {}
  void FillCircle(const Affine&, Vec2, float, Color) override {}
  void DrawLine(const Affine&, Vec2, Vec2, float, Color) override {}
  void DrawImage(const std::string&, const Affine&, Rect, Color, ImageFill) override {}
  Vec2 ImageNaturalSize(const std::string&) override { return {}; }
  void DrawText(const std::string&, const TextStyle&, const Affine&, Rect, Color) override {}
  Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth = 0) override;
  void PushClip(Rect) override {}
  void PopClip() override {}

 private:
  Vec2 canvasSize_;
};

}  // namespace tarvex::engine
