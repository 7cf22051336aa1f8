/*
 * Scrolls a list by drag, wheel, normalized position and glide, and checks where the content ends
 * up. Input delivers the pointer and wheel events, while Drag and Run call the view's OnUpdate
 * themselves at 60 steps a second. Vertical checks read ContentTop, the content's upper edge in
 * the view's units: 600 at the start of the list and 1800 at its end, where the content's lower
 * edge meets the viewport's.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/runtime/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecordingGraphics.h"

namespace tarvex::engine {
namespace {

using testing::RecordingGraphics;

// A 400 x 600 viewport (lower-left at canvas (100, 100)) over content 400 x 1800.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.SetPivot({0, 0});
    root_.SetSize({1080, 1920});
    view_ = root_.Create<ScrollView>("List");
    view_->SetPivot({0, 0});
    view_->SetSize({400, 600});
    view_->SetLocalPosition({100, 100});
    view_->SetHorizontal(false);
    view_->Content()->SetSize({400, 1800});
  }
  float ContentTop() const {
    const Node* c = view_->Content();
    return c->LocalPosition().y + c->LocalRect().y + c->LocalRect().h;
  }
  void Drag(Vec2 from, Vec2 to, int steps = 6) {
    input_.PointerDown(from);
    for (int i = 1; i <= steps; ++i) {
      input_.PointerMove(Lerp(from, to, static_cast<float>(i) / steps));
      // An update after each move lets time pass during the drag; the release follows with no
      // pause, so the drag ends in motion.
      view_->OnUpdate(1.0f / 60);
    }
    input_.PointerUp(to);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) view_->OnUpdate(1.0f / 60);
  }
  Node root_;
  Input input_{root_};
  ScrollView* view_ = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTop) {
  EXPECT_EQ(ContentTop(), 600);
  EXPECT_FLOAT_EQ(view_->NormalizedPosition().y, 1.0f);
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongEnabledAxesOnly) {
  // Without inertia the content rests where the drag left it: 600 + 200 = 800. The 50 sideways are
  // dropped, as SetUp turned that axis off.
  view_->SetInertia(false);
  Drag({300, 300}, {350, 500});
  EXPECT_FLOAT_EQ(ContentTop(), 800);  // followed the pointer up by 200
  EXPECT_FLOAT_EQ(view_->Content()->LocalPosition().x, 0);
}

TEST_F(ScrollViewTest, TheWheelScrollsByStepsAndStopsAtTheEnds) {
  // A button in the list takes the turn first and passes it on to the view.
  auto* item = view_->Content()->Create<Button>("Item");
  item->SetRaycastTarget(true);
  item->SetSize({400, 200});
  item->SetLocalPosition({0, 0});
  input_.Wheel({300, 600}, {0, -2});  // towards the user: further down the list
  EXPECT_FLOAT_EQ(ContentTop(), 600 + 2 * ScrollView::kWheelStep);
  input_.Wheel({300, 600}, {0, 1});
  EXPECT_FLOAT_EQ(ContentTop(), 600 + ScrollView::kWheelStep);
  input_.Wheel({300, 600}, {0, 50});
  EXPECT_FLOAT_EQ(ContentTop(), 600) << "not past the top";
  input_.Wheel({300, 600}, {0, -50});
  EXPECT_FLOAT_EQ(ContentTop(), 1800) << "not past the bottom";
  // x = 900 is right of the view, which spans 100 to 500.
  input_.Wheel({900, 600}, {0, 3});
  EXPECT_FLOAT_EQ(ContentTop(), 1800) << "a wheel beside the view leaves it alone";
}

TEST_F(ScrollViewTest, ASidewaysViewTakesTheUsualWheelAsLeftAndRight) {
  view_->SetVertical(false);
  view_->SetHorizontal(true);
  view_->Content()->SetSize({1600, 600});
  const float start = view_->Content()->LocalPosition().x;
  input_.Wheel({300, 300}, {0, -1});
  EXPECT_FLOAT_EQ(view_->Content()->LocalPosition().x, start - ScrollView::kWheelStep);
  // A sideways turn of +1 moves the content left just as an upright turn of -1 does, so the two
  // add up.
  input_.Wheel({300, 300}, {1, 0});
  EXPECT_FLOAT_EQ(view_->Content()->LocalPosition().x, start - 2 * ScrollView::kWheelStep);
}

TEST_F(ScrollViewTest, NormalizedPositionRoundTrips) {
  const float cases[] = {0.0f, 0.25f, 0.5f, 1.0f};
  for (float value : cases) {
    view_->SetVerticalNormalizedPosition(value);
    // 1 is the top and 0 the bottom: the upper edge is at 600 + (1 - value) * 1200, so 0.25 puts
    // it at 1500.
    EXPECT_NEAR(view_->NormalizedPosition().y, value, 1e-4) << value;
  }
  view_->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(ContentTop(), 1800);  // bottom of the content at the bottom of the view
}

TEST_F(ScrollViewTest, HorizontalScrollingUsesTheSameRules) {
  view_->SetHorizontal(true);
  view_->SetVertical(false);
  view_->SetInertia(false);
  view_->SetMovement(ScrollView::MovementType::Clamped);
  // 1600 wide in a 400 wide view leaves 1200 to scroll, so -300 reads as 0.25 and the right end is
  // -1200.
  view_->Content()->SetSize({1600, 600});
  EXPECT_FLOAT_EQ(view_->NormalizedPosition().x, 0.0f);
  Drag({400, 300}, {100, 500});  // 300 to the left
  EXPECT_FLOAT_EQ(view_->Content()->LocalPosition().x, -300);
  EXPECT_FLOAT_EQ(view_->NormalizedPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(ContentTop(), 600);  // the vertical axis is off
  // This drag brings the content from -300 back to 0, which leaves the next one no room.
  Drag({100, 300}, {400, 300});
  Drag({100, 300}, {400, 300});  // past the left edge: clamped
  EXPECT_FLOAT_EQ(view_->Content()->LocalPosition().x, 0);
  view_->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(view_->Content()->LocalPosition().x, -1200);
}

TEST_F(ScrollViewTest, ClampedStopsAtTheEdges) {
  view_->SetMovement(ScrollView::MovementType::Clamped);
  Drag({300, 300}, {300, 100});  // pull down past the top
  EXPECT_FLOAT_EQ(ContentTop(), 600);
  // 1400 up from 600 would be 2000; the content stops at 1800, and its speed has to be gone as
  // well.
  Drag({300, 100}, {300, 1500});  // push far up past the bottom
  Run(2);
  EXPECT_FLOAT_EQ(ContentTop(), 1800);
  EXPECT_EQ(view_->Velocity(), (Vec2{}));
}

TEST_F(ScrollViewTest, ElasticResistsPastTheEdgeAndSpringsBack) {
  view_->SetInertia(false);
  // Done step by step rather than with Drag, because the stretch has to be measured before the
  // release lets it spring back.
  input_.PointerDown({300, 300});
  input_.PointerMove({300, 200});
  input_.PointerMove({300, 100});  // 200 past the top
  const float pulled = 600 - ContentTop();
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 200);
  input_.PointerUp({300, 100});
  // The spring works in OnUpdate and brings the content back even with inertia off.
  Run(1);
  EXPECT_NEAR(ContentTop(), 600, 0.5f);
}

TEST_F(ScrollViewTest, InertiaGlidesAndSlowsDown) {
  Drag({300, 200}, {300, 400});
  const float released = ContentTop();
  const float speed = view_->Velocity().y;
  EXPECT_GT(speed, 0);
  Run(0.5f);
  EXPECT_GT(ContentTop(), released);
  EXPECT_LT(view_->Velocity().y, speed);
  Run(10);
  // The speed reaches exactly zero instead of fading for ever, so the exact comparison with rest
  // below can hold.
  EXPECT_EQ(view_->Velocity(), (Vec2{}));
  const float rest = ContentTop();
  EXPECT_LE(rest, 1800 + 0.5f);  // springs back inside
  Run(1);
  EXPECT_EQ(ContentTop(), rest);
}

TEST_F(ScrollViewTest, ATouchStopsTheGlide) {
  Drag({300, 200}, {300, 400});
  ASSERT_GT(view_->Velocity().y, 0);
  input_.PointerDown({300, 300});
  // Checked before any move or update: the press itself ends the glide.
  EXPECT_EQ(view_->Velocity(), (Vec2{}));
}

TEST_F(ScrollViewTest, ClipsChildrenToTheViewport) {
  auto* row = view_->Content()->Create<Node>("Row");
  RecordingGraphics g;
  root_.Render(g, Affine{}, 1);
  ASSERT_EQ(g.Of("push").size(), 1u);
  EXPECT_EQ(g.Of("push")[0].canvas, (Rect{100, 100, 400, 600}));
  EXPECT_EQ(g.calls.back().kind, "pop");
  (void)row;
}

TEST_F(ScrollViewTest, ChildrenOutsideTheViewportTakeNoHits) {
  auto* button = view_->Content()->Create<Button>("Far");
  button->SetSize({400, 100});
  button->SetLocalPosition({200, -1000});  // content units: well below the viewport
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&] { ++clicks; });
  const Vec2 canvas = button->WorldPosition();
  // Makes sure of the starting point: the viewport's lower edge is at 100, so the press lands
  // outside it.
  ASSERT_LT(canvas.y, 100);
  input_.PointerDown(canvas);
  input_.PointerUp(canvas);
  EXPECT_EQ(clicks, 0);
  view_->SetVerticalNormalizedPosition(0.5f);
  // Read again, because scrolling has moved the button on the canvas.
  const Vec2 visible = button->WorldPosition();
  ASSERT_TRUE(view_->WorldRect().Contains(visible));
  input_.PointerDown(visible);
  input_.PointerUp(visible);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tarvex::engine
