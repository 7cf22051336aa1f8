/*
 * Turns a child count into columns and rows, then uses that one shape both to report the height
 * the grid needs and to place the children, so fitting and placing agree. The setters mark the
 * layout dirty, and the children move when the base class next lays out.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace tarvex::engine {

void GridLayout::SetCellSize(Vec2 size) {
  cellSize_ = size;
  MarkDirty();
}

void GridLayout::SetSpacing(Vec2 spacing) {
  spacing_ = spacing;
  MarkDirty();
}

void GridLayout::SetConstraint(Constraint constraint, int count) {
  constraint_ = constraint;
  count_ = std::max(1, count);
  MarkDirty();
}

std::pair<int, int> GridLayout::GridShape(int childCount) const {
  if (childCount <= 0) return {0, 0};
  int columns;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      columns = count_;
      break;
    case Constraint::FixedRowCount:
      // Rounding up keeps the rows within the count: 7 children in 3 rows give 9 / 3 = 3 columns.
      // Fewer rows can result: 4 children give 2 columns and 2 rows.
      columns = (childCount + count_ - 1) / count_;
      break;
    default: {
      const float width = Size().x - GetPadding().left - GetPadding().right;
      const float step = cellSize_.x + spacing_.x;
      // The last column has no gap after it, so one spacing is added before dividing: width 320,
      // cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a
      // column that fits exactly.
      columns = step > 0 ? static_cast<int>(std::floor((width + spacing_.x + 0.001f) / step)) : 1;
      break;
    }
  }
  columns = std::clamp(columns, 1, childCount);
  return {columns, (childCount + columns - 1) / columns};
}

Vec2 GridLayout::ContentSize(const std::vector<Node*>& children) const {
  auto [columns, rows] = GridShape(static_cast<int>(children.size()));
  // Fitting grows the grid downwards; the width stays as it is.
  if (rows == 0) return {0, GetPadding().top + GetPadding().bottom};
  return {0, rows * cellSize_.y + (rows - 1) * spacing_.y + GetPadding().top + GetPadding().bottom};
}

void GridLayout::Arrange(const std::vector<Node*>& children, Rect area) {
  auto [columns, rows] = GridShape(static_cast<int>(children.size()));
  if (columns == 0) return;
  const float blockW = columns * cellSize_.x + (columns - 1) * spacing_.x;
  const float blockH = rows * cellSize_.y + (rows - 1) * spacing_.y;
  const float left = area.x + (area.w - blockW) * AlignX();
  // Y grows upwards, so this is the block's upper edge, from which the rows step down.
  const float top = area.y + area.h - (area.h - blockH) * (1 - AlignY());
  for (std::size_t i = 0; i < children.size(); ++i) {
    Node& child = *children[i];
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    child.SetSize(cellSize_);
    PlaceLowerLeft(child, {left + column * (cellSize_.x + spacing_.x),
                           top - row * (cellSize_.y + spacing_.y) - cellSize_.y});
  }
}

}  // namespace tarvex::engine
