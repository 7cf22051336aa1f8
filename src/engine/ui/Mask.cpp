/*
 * Draws the node itself, then its children inside a clip, and limits their pointer hits to its
 * rectangle. The clip is the upright box around the transformed rectangle: a 100x100 mask turned
 * by 45 degrees clips to about 141x141.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/runtime/Graphics.h"

namespace tarvex::engine {

Rect TransformedBounds(const Affine& xf, Rect local) {
  // All four corners are compared because rotation or a negative scale can make a different one
  // the outermost.
  const Vec2 corners[] = {xf.Apply({local.x, local.y}), xf.Apply({local.x + local.w, local.y}),
                          xf.Apply({local.x, local.y + local.h}),
                          xf.Apply({local.x + local.w, local.y + local.h})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void Mask::Render(Graphics& g, const Affine& parentWorld, float parentAlpha) {
  if (!ActiveSelf()) return;
  const Affine world = parentWorld * LocalTransform();
  const float alpha = parentAlpha * Alpha();
  if (alpha <= 0) return;
  Draw(g, world, alpha);
  // Pushed after the early returns, so each push meets its PopClip.
  g.PushClip(TransformedBounds(world, LocalRect()));
  for (std::size_t i = 0; i < ChildCount(); ++i) Child(i)->Render(g, world, alpha);
  g.PopClip();
}

bool Mask::AllowsChildHit(Vec2 canvasPoint) const { return WorldRect().Contains(canvasPoint); }

}  // namespace tarvex::engine
