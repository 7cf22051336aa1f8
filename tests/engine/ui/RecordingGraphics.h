#pragma once
// A Graphics that records every call. Text measures 0.5 x size per character (colour tags do not
// count when rich text is on) and one line of `size` height; wrapping breaks at the width.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Graphics.h"

namespace tarvex::engine::testing {

class RecordingGraphics : public Graphics {
 public:
  struct Call {
    std::string kind;  // "rect", "image", "text", "push", "pop", ...
    std::string what;  // picture path or text
    Rect local;        // rectangle in the node's units
    Rect canvas;       // the same rectangle on the canvas (axis-aligned bounds)
    Color color;
    ImageFill fill;
    float size = 0;  // font size for text
  };

  std::vector<Call> calls;
  std::map<std::string, Vec2> naturalSizes;
  int measureCount = 0;

  std::vector<Call> Of(const std::string& kind) const {
    std::vector<Call> out;
    for (const auto& c : calls) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }

  Vec2 CanvasSize() const override { return {1080, 1920}; }
  void FillRect(const Affine& xf, Rect local, Color color) override {
    calls.push_back({"rect", "", local, Bounds(xf, local), color, {}, 0});
  }
  void FillCircle(const Affine&, Vec2, float, Color color) override {
    calls.push_back({"circle", "", {}, {}, color, {}, 0});
  }
  void DrawLine(const Affine&, Vec2, Vec2, float, Color color) override {
    calls.push_back({"line", "", {}, {}, color, {}, 0});
  }
  void DrawImage(const std::string& path, const Affine& xf, Rect local, Color tint,
                 ImageFill fill) override {
    calls.push_back({"image", path, local, Bounds(xf, local), tint, fill, 0});
  }
  Vec2 ImageNaturalSize(const std::string& path) override {
    auto it = naturalSizes.find(path);
    return it == naturalSizes.end() ? Vec2{} : it->second;
  }
  void DrawText(const std::string& utf8, const TextStyle& style, const Affine& xf, Rect local,
                Color color) override {
    calls.push_back({"text", utf8, local, Bounds(xf, local), color, {}, style.size});
  }
  Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) override {
    ++measureCount;
    std::string plain = style.richText ? StripColorTags(utf8) : utf8;
    const float width = 0.5f * style.size * static_cast<float>(plain.size());
    if (maxWidth > 0 && width > maxWidth) {
      return {maxWidth, style.size * std::ceil(width / maxWidth)};
    }
    return {width, style.size};
  }
  void PushClip(Rect canvasRect) override {
    calls.push_back({"push", "", {}, canvasRect, {}, {}, 0});
  }
  void PopClip() override { calls.push_back({"pop", "", {}, {}, {}, {}, 0}); }
  // The factor is kept in `size`.
  void PushTextLayoutScale(float factor) override {
    calls.push_back({"layout scale", "", {}, {}, {}, {}, factor});
  }
  void PopTextLayoutScale() override {
    calls.push_back({"layout scale end", "", {}, {}, {}, {}, 0});
  }

 private:
  static std::string StripColorTags(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      if (text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0) {
        std::size_t end = text.find('>', i);
        if (end != std::string::npos) {
          i = end + 1;
          continue;
        }
      }
      out += text[i++];
    }
    return out;
  }
  static Rect Bounds(const Affine& xf, Rect r) {
    Vec2 a = xf.Apply({r.x, r.y}), b = xf.Apply({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

}  // namespace tarvex::engine::testing
