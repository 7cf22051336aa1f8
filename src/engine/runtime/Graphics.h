#pragma once
// The drawing seam. Nodes draw through this interface in canvas units (1080 wide, origin at the
// lower left, y up); the SDL backends implement it, tests can use a recording fake.
#include <string>

#include "engine/base/Math.h"

namespace tarvex::engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  std::string font = "Noto Sans";  // fontconfig family name
  float size = 48;                 // canvas units
  bool bold = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool richText = true;  // honour <color=#rrggbb[aa]>…</color>
  bool wrap = false;     // wrap at the box width
  float lineSpacing = 1.0f;
  // The text is already in display order (right-to-left text shaped and reversed beforehand), so
  // the renderer must not reorder it again.
  bool visualOrder = false;
  // Text in display order that reads right to left: a wrapped paragraph's first line takes the
  // words at its right end.
  bool rightToLeft = false;
};

// How much of an image to draw, for bars and radial timers.
struct ImageFill {
  enum class Method { Full, Horizontal, Vertical, Radial360 };
  Method method = Method::Full;
  float amount = 1.0f;  // 0..1
};

class Graphics {
 public:
  virtual ~Graphics() = default;

  // The canvas size in design units: 1080 wide on screens taller than 16:9, else 1920 high, the
  // other side following the screen's proportions.
  virtual Vec2 CanvasSize() const = 0;

  // `local` is a rectangle in the node's own units; `xf` maps them to canvas units.
  virtual void FillRect(const Affine& xf, Rect local, Color color) = 0;
  virtual void FillCircle(const Affine& xf, Vec2 centre, float radius, Color color) = 0;
  virtual void DrawLine(const Affine& xf, Vec2 from, Vec2 to, float width, Color color) = 0;

  // `path` is a picture resource relative to the content root, for example "Art/Tiles/start.svg".
  virtual void DrawImage(const std::string& path, const Affine& xf, Rect local, Color tint,
                         ImageFill fill = {}) = 0;
  // The picture's own size in canvas units (its SVG width and height); zero when missing.
  virtual Vec2 ImageNaturalSize(const std::string& path) = 0;
  // Gets the picture ready, off the main thread where it can, for drawing at about `canvasSize`
  // (canvas units, before any node scale); drawing it needs no call to this.
  virtual void PrepareImage(const std::string& /*path*/, Vec2 /*canvasSize*/) {}

  virtual void DrawText(const std::string& utf8, const TextStyle& style, const Affine& xf,
                        Rect local, Color color) = 0;
  // Texts drawn until the matching pop are laid out as if drawn `factor` times larger and their
  // glyphs drawn scaled by the rest: under a scale animation one layout serves every frame.
  virtual void PushTextLayoutScale(float /*factor*/) {}
  virtual void PopTextLayoutScale() {}
  // Width and height of the text laid out in one line (or wrapped at `maxWidth` when > 0).
  virtual Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth = 0) = 0;

  // Clipping to canvas-space rectangles; nested clips intersect.
  virtual void PushClip(Rect canvasRect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace tarvex::engine
