/*
 * Checks where the horizontal, vertical and grid layouts put their children, with y growing
 * upwards and positions compared by lower-left corner. The tests set up a group, add nodes and
 * then call Layout or OnLateUpdate before looking at positions. Both calls pick up changes to the
 * group or its children, while ForceLayout places the children again even when nothing has
 * changed.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/VerticalLayout.h"

namespace tarvex::engine {
namespace {

using Align = LayoutGroup::Alignment;

// The lower-left corner of a child's rectangle in its parent's units.
Vec2 Corner(const Node& n) {
  // LocalRect is measured from the node's position, so the sum is a corner that can be compared
  // whatever the pivot is.
  Rect r = n.LocalRect();
  return n.LocalPosition() + Vec2{r.x, r.y};
}

TEST(LayoutTest, HorizontalPlacesChildrenByAlignment) {
  struct Case {
    Align align;
    // For MiddleCenter x is 5 + (280 - 130) / 2 = 80 and y is 10 + (170 - 40) / 2 = 75, where 40
    // is the first child's own height, not the row's 60.
    float firstX, firstY;
  };
  // Children 50 + 10 + 70 wide (spacing 10, padding left 5 right 15, top 20 bottom 10).
  // Content width 130 in an area 280 wide; heights 40 and 60 in an area 170 high.
  const Case cases[] = {
      {Align::UpperLeft, 5, 10 + 170 - 40},
      {Align::MiddleCenter, 5 + 75, 10 + 65},
      {Align::LowerRight, 5 + 150, 10},
  };
  for (const auto& c : cases) {
    HorizontalLayout layout;
    layout.SetPivot({0, 0});
    layout.SetSize({300, 200});
    layout.SetSpacing(10);
    layout.SetPadding({5, 15, 20, 10});
    layout.SetChildAlignment(c.align);
    auto* a = layout.Create<Node>("a");
    a->SetSize({50, 40});
    auto* b = layout.Create<Node>("b");
    b->SetSize({70, 60});
    b->SetPivot({1, 1});  // the pivot does not change where the rectangle goes
    layout.Layout();
    SCOPED_TRACE(static_cast<int>(c.align));
    EXPECT_EQ(Corner(*a), (Vec2{c.firstX, c.firstY}));
    EXPECT_EQ(Corner(*b).x, c.firstX + 60);
  }
}

TEST(LayoutTest, VerticalStacksFromTheTop) {
  VerticalLayout layout;
  layout.SetPivot({0, 0});
  layout.SetSize({300, 200});
  layout.SetSpacing(5);
  layout.SetChildAlignment(Align::UpperCenter);
  auto* a = layout.Create<Node>("a");
  a->SetSize({100, 50});
  auto* b = layout.Create<Node>("b");
  b->SetSize({200, 30});
  layout.Layout();
  // Centred across: (300 - 100) / 2 = 100 and (300 - 200) / 2 = 50. Down from the top: 200 - 50 =
  // 150, then 150 - 5 - 30 = 115.
  EXPECT_EQ(Corner(*a), (Vec2{100, 150}));
  EXPECT_EQ(Corner(*b), (Vec2{50, 115}));
  EXPECT_EQ(a->Size(), (Vec2{100, 50}));  // sizes are left alone
}

TEST(LayoutTest, RelayoutsWhenChildrenAreToggledAddedOrResized) {
  VerticalLayout layout;
  layout.SetPivot({0, 0});
  layout.SetSize({100, 300});
  auto* a = layout.Create<Node>("a");
  a->SetSize({100, 50});
  auto* b = layout.Create<Node>("b");
  b->SetSize({100, 50});
  layout.OnLateUpdate(0);
  EXPECT_EQ(Corner(*b).y, 200);
  a->SetActive(false);
  layout.OnLateUpdate(0);
  EXPECT_EQ(Corner(*b).y, 250);  // an inactive child takes no room
  a->SetActive(true);
  a->SetSize({100, 80});
  layout.OnLateUpdate(0);
  EXPECT_EQ(Corner(*b).y, 170);
  auto* c = layout.Create<Node>("c");
  c->SetSize({100, 10});
  layout.OnLateUpdate(0);
  EXPECT_EQ(Corner(*c).y, 160);
  c->SetSiblingIndex(0);
  layout.OnLateUpdate(0);
  // Now first in order, c takes the top 10 units (300 - 10 = 290) and a follows at 290 - 80 = 210.
  EXPECT_EQ(Corner(*c).y, 290);
  EXPECT_EQ(Corner(*a).y, 210);
}

TEST(LayoutTest, LeavesChildrenAloneWhileNothingChanges) {
  HorizontalLayout layout;
  auto* a = layout.Create<Node>("a");
  layout.Layout();
  a->SetLocalPosition({999, 999});  // an animation moving the child
  // Moving a child does not count as a change, so this call places nothing.
  layout.Layout();
  EXPECT_EQ(a->LocalPosition(), (Vec2{999, 999}));
  layout.ForceLayout();
  EXPECT_NE(a->LocalPosition(), (Vec2{999, 999}));
}

TEST(LayoutTest, FitContentGrowsAlongTheLayoutDirection) {
  VerticalLayout layout;
  layout.SetSize({300, 200});
  for (int i = 0; i < 3; ++i) layout.Create<Node>()->SetSize({10, 100});
  layout.SetSpacing(10);
  layout.SetPadding({0, 0, 5, 5});
  layout.SetFitContent(true);
  layout.Layout();
  // Three children of 100, two gaps of 10 and padding 5 + 5 make 330; the width stays 300 although
  // the children are 10 wide.
  EXPECT_EQ(layout.Size(), (Vec2{300, 330}));
}

TEST(LayoutTest, GridFillsRowsFromTheUpperLeft) {
  struct Case {
    GridLayout::Constraint constraint;
    int count;
    int children;
    // Columns, then rows, rounded up: 7 children in 2 columns need 4 rows. Two children make 2
    // columns though 3 would fit.
    std::pair<int, int> shape;
  };
  const Case cases[] = {
      {GridLayout::Constraint::Flexible, 0, 7, {3, 3}},  // (300 + 10) / (90 + 10) = 3 columns
      {GridLayout::Constraint::FixedColumnCount, 2, 7, {2, 4}},
      {GridLayout::Constraint::FixedRowCount, 2, 7, {4, 2}},
      {GridLayout::Constraint::Flexible, 0, 2, {2, 1}},
      {GridLayout::Constraint::Flexible, 0, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    GridLayout grid;
    grid.SetPivot({0, 0});
    grid.SetSize({300, 400});
    grid.SetCellSize({90, 50});
    grid.SetSpacing({10, 20});
    grid.SetConstraint(c.constraint, c.count);
    EXPECT_EQ(grid.GridShape(c.children), c.shape) << static_cast<int>(c.constraint);
  }

  GridLayout grid;
  grid.SetPivot({0, 0});
  grid.SetSize({300, 400});
  grid.SetCellSize({90, 50});
  grid.SetSpacing({10, 20});
  std::vector<Node*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(grid.Create<Node>("cell"));
  grid.Layout();
  EXPECT_EQ(cells[0]->Size(), (Vec2{90, 50}));
  // The top row starts at 400 - 50 = 350; the fourth cell wraps to the next row, 50 + 20 lower at
  // 280.
  EXPECT_EQ(Corner(*cells[0]), (Vec2{0, 350}));
  EXPECT_EQ(Corner(*cells[2]), (Vec2{200, 350}));
  EXPECT_EQ(Corner(*cells[3]), (Vec2{0, 280}));
  // A new alignment is enough for Layout to place the cells again. The margins become (300 - 290)
  // / 2 = 5 and (400 - 120) / 2 = 140.
  grid.SetChildAlignment(Align::MiddleCenter);
  grid.Layout();
  // Block 290 x 120 centred in 300 x 400.
  EXPECT_EQ(Corner(*cells[0]), (Vec2{5, 400 - 140 - 50}));
}

}  // namespace
}  // namespace tarvex::engine
