/*
 * Stacks children downwards as one block and reports the height they need; Arrange reuses
 * ContentSize, so both agree.
 */
#include "engine/ui/VerticalLayout.h"

namespace tarvex::engine {

void VerticalLayout::SetSpacing(float spacing) {
  spacing_ = spacing;
  MarkDirty();
}

Vec2 VerticalLayout::ContentSize(const std::vector<Node*>& children) const {
  float height = 0;
  for (const Node* child : children) height += ScaledSize(*child).y;
  // Gaps lie only between children: three of height 50 with spacing 10 need 170. The check stops
  // the unsigned size() - 1 from wrapping.
  if (!children.empty()) height += spacing_ * static_cast<float>(children.size() - 1);
  return {0, height + GetPadding().top + GetPadding().bottom};
}

void VerticalLayout::Arrange(const std::vector<Node*>& children, Rect area) {
  // Padding comes off again, leaving the block's own height to align.
  const float total = ContentSize(children).y - GetPadding().top - GetPadding().bottom;
  // y up: the first child is at the top.
  float top = area.y + area.h - (area.h - total) * (1 - AlignY());
  for (Node* child : children) {
    const Vec2 size = ScaledSize(*child);
    PlaceLowerLeft(*child, {area.x + (area.w - size.x) * AlignX(), top - size.y});
    top -= size.y + spacing_;
  }
}

}  // namespace tarvex::engine
