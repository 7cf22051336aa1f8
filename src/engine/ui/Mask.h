#pragma once
// Clips its children's drawing to its own rectangle; children outside it take no pointer hits.
#include "engine/runtime/Node.h"

namespace tarvex::engine {

class Mask : public Node {
 public:
  explicit Mask(std::string name = "Mask") : Node(std::move(name)) {}

  void Render(Graphics& g, const Affine& parentWorld, float parentAlpha) override;
  bool AllowsChildHit(Vec2 canvasPoint) const override;
};

// The canvas-space bounding box of `local` under `xf`.
Rect TransformedBounds(const Affine& xf, Rect local);

}  // namespace tarvex::engine
