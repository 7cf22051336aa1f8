/*
 * Moves a content node behind a fixed viewport, by drag, wheel, glide or a normalized position.
 * The handlers only record drag state and move the content; OnUpdate, run once per frame, measures
 * the drag speed, glides after release and springs or clamps the content back. Edge handling rests
 * on CalculateOffset, which compares ContentBounds with the view and returns the correction
 * needed. Drag, wheel and glide go through SetContentPosition, which holds disabled axes still and
 * announces real changes.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace tarvex::engine {

namespace {

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float Min(Rect r, int axis) { return axis == 0 ? r.x : r.y; }
float Extent(Rect r, int axis) { return axis == 0 ? r.w : r.h; }

// Past an edge the content follows the pointer less and less, never more than one view size.
float RubberDelta(float overStretching, float viewSize) {
  // Guards the division below. With a view of 400, a pull of 100 past the edge shows as about 48,
  // and the result keeps the sign of the pull.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the classic game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step passed the target from either side. The value then lands on the target with
  // zero velocity, so the spring does not swing back and forth.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

ScrollView::ScrollView(std::string name) : Mask(std::move(name)) {
  // The viewport takes presses on its empty parts too, so it can be dragged anywhere.
  SetRaycastTarget(true);
  auto* content = Create<Node>("Content");
  content->SetPivot({0, 1});
  content->SetAnchor({0, 1});
  content->SetSize(Size());
  content_ = content;
}

void ScrollView::SetContent(Node* content) {
  // A node that is not a direct child is refused and leaves the view with no content, since
  // positions are read in this view's local space.
  content_ = content && content->Parent() == this ? content : nullptr;
  velocity_ = {};
}

Rect ScrollView::ContentBounds() const {
  const Node* content = content_.Get();
  if (!content) return LocalRect();
  Rect bounds = TransformedBounds(content->LocalTransform(), content->LocalRect());
  const Rect view = LocalRect();
  const Vec2 pivot = content->Pivot();
  if (bounds.w < view.w) {
    // Pivot x 0 leaves the left edge in place and adds the spare width on the right; pivot y 1
    // below keeps the top edge and adds the height underneath.
    bounds.x -= (view.w - bounds.w) * pivot.x;
    bounds.w = view.w;
  }
  if (bounds.h < view.h) {
    bounds.y -= (view.h - bounds.h) * pivot.y;
    bounds.h = view.h;
  }
  return bounds;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movement_ == MovementType::Unrestricted || !content_) return offset;
  const Rect view = LocalRect();
  Rect content = ContentBounds();
  content.x += delta.x;
  content.y += delta.y;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    const float min = Min(content, axis), max = min + Extent(content, axis);
    const float viewMin = Min(view, axis), viewMax = viewMin + Extent(view, axis);
    // ContentBounds is at least as large as the view, so only one edge can be exposed at a time.
    // With the view at 0..400 and the content at 50..1050, the offset is -50.
    if (min > viewMin) {
      Set(offset, axis, viewMin - min);
    } else if (max < viewMax) {
      Set(offset, axis, viewMax - max);
    }
  }
  return offset;
}

void ScrollView::SetContentPosition(Vec2 position) {
  Node* content = content_.Get();
  if (!content) return;
  const Vec2 current = content->LocalPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  // Returning here keeps onValueChanged quiet while nothing moves, though OnUpdate may call this
  // every frame.
  if (position == current) return;
  content->SetLocalPosition(position);
  onValueChanged.Invoke(position);
}

Vec2 ScrollView::NormalizedPosition() const {
  Vec2 result;
  const Rect view = LocalRect();
  const Rect content = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = Extent(content, axis) - Extent(view, axis);
    const float past = Min(view, axis) - Min(content, axis);
    // With nothing hidden there is no range to divide by, so the answer is just 0 or 1. Otherwise
    // content of 1000 in a view of 400 hides 600, and 150 scrolled past gives 0.25.
    if (hidden <= 0.001f) {
      Set(result, axis, past > 0 ? 1.0f : 0.0f);
    } else {
      Set(result, axis, past / hidden);
    }
  }
  return result;
}

// Inverse of NormalizedPosition for one axis: it works out where the content's low edge should be
// and shifts the content by the difference. Unlike SetContentPosition, it also moves an axis whose
// scrolling is disabled.
void ScrollView::SetAxisNormalized(int axis, float value) {
  Node* content = content_.Get();
  if (!content) return;
  const Rect view = LocalRect();
  const Rect bounds = ContentBounds();
  const float hidden = Extent(bounds, axis) - Extent(view, axis);
  const float wantedMin = Min(view, axis) - value * hidden;
  Vec2 position = content->LocalPosition();
  const float moved = Get(position, axis) + wantedMin - Min(bounds, axis);
  if (std::abs(moved - Get(position, axis)) < 0.01f) return;
  Set(position, axis, moved);
  content->SetLocalPosition(position);
  onValueChanged.Invoke(position);
  velocity_ = {};
}

// Each axis is set on its own, so onValueChanged can fire twice, the first time with only x
// updated.
void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetAxisNormalized(0, position.x);
  SetAxisNormalized(1, position.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) { SetAxisNormalized(0, value); }
void ScrollView::SetVerticalNormalizedPosition(float value) { SetAxisNormalized(1, value); }

void ScrollView::OnPointerDown(const PointerEvent& e) {
  // A touch catches gliding content.
  velocity_ = {};
  Mask::OnPointerDown(e);
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (!content_ || !InteractableInHierarchy()) return;
  dragging_ = true;
  velocity_ = {};
  // Measured from the press, so the drag threshold does not swallow the first movement.
  pointerStart_ = WorldToLocal(e.pressPosition);
  contentStart_ = content_->LocalPosition();
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content_) return;
  Vec2 position = contentStart_ + (WorldToLocal(e.position) - pointerStart_);
  const Vec2 current = content_->LocalPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  // ContentBounds reflects the content's current place, so the offset is asked for with the
  // movement from there, not with the absolute position.
  const Vec2 offset = CalculateOffset(position - current);
  position += offset;
  if (movement_ == MovementType::Elastic) {
    const Rect view = LocalRect();
    // Adding the offset put the content exactly at the edge. Its sign is opposite to the pull, so
    // subtracting lets the content out again by the softened amount.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.w);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.h);
  }
  SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& /*e*/) { dragging_ = false; }

bool ScrollView::OnWheel(Vec2 notches) {
  Node* content = content_.Get();
  // During a drag the wheel is reported as handled but moves nothing, so it cannot fight the
  // pointer.
  if (!content || dragging_) return content != nullptr;
  Vec2 delta{-notches.x * kWheelStep, -notches.y * kWheelStep};
  if (horizontal_ && !vertical_ && notches.x == 0) delta.x = notches.y * kWheelStep;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  velocity_ = {};
  // The correction is added in the same step, so under Elastic a notch stops at the edge instead
  // of stretching past it.
  SetContentPosition(content->LocalPosition() + delta + CalculateOffset(delta));
  return true;
}

void ScrollView::OnUpdate(float dt) {
  Node* content = content_.Get();
  if (!content || dt <= 0) return;
  const Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = content->LocalPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float speed = Get(velocity_, axis);
      // Past an edge the spring takes over from the glide, even with inertia off, and carries on
      // from the release speed.
      if (movement_ == MovementType::Elastic && Get(offset, axis) != 0) {
        const float now = Get(position, axis);
        Set(position, axis, SmoothDamp(now, now + Get(offset, axis), speed, elasticity_, dt));
        if (std::abs(speed) < 1) speed = 0;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to about 367 after half a second, in however many frames.
        speed *= std::pow(decelerationRate_, dt);
        if (std::abs(speed) < 1) speed = 0;
        Set(position, axis, Get(position, axis) + speed * dt);
      } else {
        speed = 0;
      }
      Set(velocity_, axis, speed);
    }
    if (movement_ == MovementType::Clamped) {
      // Checked after the glide step, because that step may itself have crossed the edge.
      const Vec2 back = CalculateOffset(position - content->LocalPosition());
      position += back;
      // Content that hits an edge stops there instead of pushing against it.
      if (back.x != 0) velocity_.x = 0;
      if (back.y != 0) velocity_.y = 0;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia_) {
    const Vec2 fresh = (content->LocalPosition() - previousPosition_) / dt;
    // Blending smooths out uneven pointer events: a frame of 0.02 s takes 20% of the new speed.
    // The result is the glide speed once the drag ends.
    velocity_ = Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
  }
  // Recorded on every update with content, dragging or not, so the first frame of a drag measures
  // only its own movement.
  previousPosition_ = content->LocalPosition();
}

}  // namespace tarvex::engine
