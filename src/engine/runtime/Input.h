#pragma once
// Single-touch pointer routing: hit-tests presses against the tree and turns press, move and
// release into down/up/click and drag events. A second press while one is held is ignored.
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {

class Input {
 public:
  // Canvas units a press must travel before it becomes a drag.
  static constexpr float kDragThreshold = 10.0f;

  // The top-most node under `canvasPoint` that takes hits, or null. A node is skipped when it or
  // an ancestor is inactive or does not block raycasts.
  static Node* HitTest(Node& root, Vec2 canvasPoint);

  explicit Input(Node& root) : root_(root) {}
  void PointerDown(Vec2 canvasPoint);
  void PointerMove(Vec2 canvasPoint);
  void PointerUp(Vec2 canvasPoint);
  // The wheel goes to the node under the pointer, or the nearest ancestor that uses it.
  void Wheel(Vec2 canvasPoint, Vec2 notches);

  bool IsPressed() const { return pressed_; }
  bool IsDragging() const { return static_cast<bool>(dragTarget_); }
  Node* PressedNode() const { return pressTarget_.Get(); }

 private:
  PointerEvent MakeEvent(Vec2 canvasPoint) const;

  Node& root_;
  bool pressed_ = false;
  bool dragStarted_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  NodeRef<Node> pressTarget_;  // the node hit by the press (null when it was not clickable)
  NodeRef<Node> dragTarget_;
};

}  // namespace tarvex::engine
