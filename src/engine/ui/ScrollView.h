#pragma once
// A clipped viewport over a larger content child. Dragging moves the content; on release it
// keeps gliding and slows down (inertia), and content pulled past an edge resists and springs
// back (elastic) or stops at the edge (clamped).
#include "engine/base/Event.h"
#include "engine/ui/Mask.h"

namespace tarvex::engine {

class ScrollView : public Mask {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  // Content units one wheel notch moves.
  static constexpr float kWheelStep = 120;

  // Creates a "Content" child the size of the viewport, pinned at its upper-left corner.
  explicit ScrollView(std::string name = "ScrollView");

  Node* Content() const { return content_.Get(); }
  // Uses `content` (which must be a child of this view) as the scrolled content.
  void SetContent(Node* content);

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool enabled) { horizontal_ = enabled; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool enabled) { vertical_ = enabled; }
  MovementType Movement() const { return movement_; }
  void SetMovement(MovementType movement) { movement_ = movement; }
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  // The share of the speed left after one second of gliding.
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // 0 = left / bottom edge of the content in view, 1 = right / top edge.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

  // The content's position (its local position in this view) after every change.
  Event<Vec2> onValueChanged;

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  // Each notch moves the content a step, never past its ends; a view that only scrolls
  // sideways takes the usual up-and-down wheel as left-and-right.
  bool OnWheel(Vec2 notches) override;
  void OnUpdate(float dt) override;

 private:
  // The content's bounds in this view's units; content smaller than the view counts as
  // view-sized, placed by the content's pivot.
  Rect ContentBounds() const;
  // How far the content (moved by `delta`) must move back to sit inside the view.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  void SetAxisNormalized(int axis, float value);

  NodeRef<Node> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  bool dragging_ = false;
  Vec2 velocity_;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previousPosition_;
};

}  // namespace tarvex::engine
