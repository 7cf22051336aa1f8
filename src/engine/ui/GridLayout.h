#pragma once
// Children in equal cells, row by row from the upper left. Each child is sized to the cell.
#include "engine/ui/LayoutGroup.h"

namespace tarvex::engine {

class GridLayout : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  explicit GridLayout(std::string name = "GridLayout") : LayoutGroup(std::move(name)) {}

  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size);
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing);
  // Flexible fits as many columns as the width allows.
  void SetConstraint(Constraint constraint, int count = 1);
  Constraint GetConstraint() const { return constraint_; }
  int ConstraintCount() const { return count_; }

  // Columns and rows used for `childCount` children at the current width.
  std::pair<int, int> GridShape(int childCount) const;

 protected:
  void Arrange(const std::vector<Node*>& children, Rect area) override;
  Vec2 ContentSize(const std::vector<Node*>& children) const override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int count_ = 1;
};

}  // namespace tarvex::engine
