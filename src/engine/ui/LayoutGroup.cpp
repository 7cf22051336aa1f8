/*
 * Keeps children in place by comparing them with a snapshot from the last layout and arranging
 * them again when something differs. The check runs in the late update and once more before
 * rendering, so changes made in between are still drawn in place. Subclasses supply the content
 * size and the arrangement; this class resizes the group when fitting and takes off the padding.
 */
#include "engine/ui/LayoutGroup.h"

namespace tarvex::engine {

LayoutGroup::LayoutGroup(std::string name) : Node(std::move(name)) {}

void LayoutGroup::SetPadding(Padding padding) {
  padding_ = padding;
  dirty_ = true;
}

void LayoutGroup::SetChildAlignment(Alignment alignment) {
  alignment_ = alignment;
  dirty_ = true;
}

void LayoutGroup::SetFitContent(bool fit) {
  fitContent_ = fit;
  dirty_ = true;
}

float LayoutGroup::AlignX() const {
  // The alignments run row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1 here,
  // and 5 / 3 = 1 gives 0.5 in AlignY.
  return static_cast<float>(static_cast<int>(alignment_) % 3) / 2;
}

float LayoutGroup::AlignY() const {
  return 1.0f - static_cast<float>(static_cast<int>(alignment_) / 3) / 2;
}

Vec2 LayoutGroup::ScaledSize(const Node& child) {
  return {child.Size().x * child.LocalScale().x, child.Size().y * child.LocalScale().y};
}

void LayoutGroup::PlaceLowerLeft(Node& child, Vec2 corner) {
  const Vec2 size = ScaledSize(child);
  const Vec2 pivot = child.Pivot();
  // A child's position is where its pivot sits: with pivot 0.5 and width 100, a corner at 20 means
  // position 70.
  child.SetLocalPosition({corner.x + pivot.x * size.x, corner.y + pivot.y * size.y});
}

std::vector<Node*> LayoutGroup::ActiveChildren() const {
  std::vector<Node*> children;
  for (std::size_t i = 0; i < ChildCount(); ++i) {
    Node* child = Child(i);
    if (child->ActiveSelf() && !child->IsDestroyed() && !child->IgnoreLayout())
      children.push_back(child);
  }
  return children;
}

bool LayoutGroup::Changed() {
  bool changed =
      dirty_ || seenSize_ != Size() || seenPivot_ != Pivot() || seen_.size() != ChildCount();
  if (!changed) {
    for (std::size_t i = 0; i < ChildCount() && !changed; ++i) {
      const Node* child = Child(i);
      const Seen& s = seen_[i];
      changed = s.node != child || s.active != child->ActiveSelf() || s.size != child->Size();
    }
  }
  return changed;
}

void LayoutGroup::Layout() {
  if (Changed()) ForceLayout();
}

void LayoutGroup::ForceLayout() {
  std::vector<Node*> children = ActiveChildren();
  if (fitContent_) {
    Vec2 need = ContentSize(children);
    Vec2 size = Size();
    // A need of zero marks a direction that is not fitted.
    if (need.x > 0) size.x = need.x;
    if (need.y > 0) size.y = need.y;
    SetSize(size);
  }
  Rect rect = LocalRect();
  Rect area{rect.x + padding_.left, rect.y + padding_.bottom,
            rect.w - padding_.left - padding_.right, rect.h - padding_.top - padding_.bottom};
  Arrange(children, area);
  // Recorded after Arrange, which may resize children as the grid does; sizes taken earlier would
  // look like a change at the next check.
  seen_.clear();
  for (std::size_t i = 0; i < ChildCount(); ++i) {
    const Node* child = Child(i);
    seen_.push_back({child, child->ActiveSelf(), child->Size()});
  }
  seenSize_ = Size();
  seenPivot_ = Pivot();
  dirty_ = false;
}

void LayoutGroup::OnLateUpdate(float /*dt*/) { Layout(); }

void LayoutGroup::Render(Graphics& g, const Affine& parentWorld, float parentAlpha) {
  if (ActiveSelf()) Layout();
  Node::Render(g, parentWorld, parentAlpha);
}

}  // namespace tarvex::engine
