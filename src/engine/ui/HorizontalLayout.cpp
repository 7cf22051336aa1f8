/*
 * Sums the children's scaled widths and the gaps between them, then moves a cursor from the
 * aligned left edge, placing each child and stepping past it and one spacing.
 */
#include "engine/ui/HorizontalLayout.h"

namespace tarvex::engine {

void HorizontalLayout::SetSpacing(float spacing) {
  spacing_ = spacing;
  MarkDirty();
}

Vec2 HorizontalLayout::ContentSize(const std::vector<Node*>& children) const {
  float width = 0;
  for (const Node* child : children) width += ScaledSize(*child).x;
  if (!children.empty()) width += spacing_ * static_cast<float>(children.size() - 1);
  // The zero height tells the base class's fitting to leave the height as it is.
  return {width + GetPadding().left + GetPadding().right, 0};
}

void HorizontalLayout::Arrange(const std::vector<Node*>& children, Rect area) {
  const float total = ContentSize(children).x - GetPadding().left - GetPadding().right;
  float x = area.x + (area.w - total) * AlignX();
  for (Node* child : children) {
    const Vec2 size = ScaledSize(*child);
    PlaceLowerLeft(*child, {x, area.y + (area.h - size.y) * AlignY()});
    x += size.x + spacing_;
  }
}

}  // namespace tarvex::engine
