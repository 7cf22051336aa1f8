/*
 * Drags and slides a two-page view inside a stepped App and checks where the page strip comes to
 * rest. Drag moves the pointer and steps the app after each move, Run lets time pass, and pages
 * announced through onPageReached are collected in reached. The strip's x is 0 at page 0 and -500
 * at page 1.
 */
#include "engine/ui/PagedView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/App.h"
#include "engine/runtime/Input.h"

namespace tarvex::engine {
namespace {

// Two pages 500 wide in a view whose lower-left corner sits at canvas (100, 100).
class PagedViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node& root = app_.SceneRoot();
    root.SetPivot({0, 0});
    root.SetSize({1080, 1920});
    view_ = root.Create<PagedView>("Pages");
    view_->SetPivot({0, 0});
    view_->SetLocalPosition({100, 100});
    view_->SetSize({500, 800});
    view_->SetPageCount(2);
    reached_ = view_->onPageReached.Subscribe([this](int page) { reached.push_back(page); });
  }
  void Drag(float dx) {
    const Vec2 from{350, 500};
    input_.PointerDown(from);
    for (int i = 1; i <= 6; ++i) {
      input_.PointerMove(from + Vec2{dx * static_cast<float>(i) / 6, 0});
      app_.Step(App::kFrameTime);
    }
    input_.PointerUp(from + Vec2{dx, 0});
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += App::kFrameTime) app_.Step(App::kFrameTime);
  }
  float StripX() const { return view_->Content()->AnchoredPosition().x; }

  // app_ is declared before input_, which is built from its scene root.
  App app_;
  Input input_{app_.SceneRoot()};
  PagedView* view_ = nullptr;
  std::vector<int> reached;
  Subscription reached_;
};

TEST_F(PagedViewTest, PagesAreAsWideAsTheViewAndSideBySide) {
  EXPECT_EQ(view_->Page(0)->Size(), (Vec2{500, 800}));
  EXPECT_FLOAT_EQ(view_->Page(1)->WorldPosition().x - view_->Page(0)->WorldPosition().x, 500);
  EXPECT_EQ(view_->Page(2), nullptr);
}

TEST_F(PagedViewTest, ADragSettlesOnThePageItLeanedTowards) {
  struct Case {
    float dx;
    int page;
  };
  // A fifth of a page turns it; less springs back; the strip never runs past its last page.
  for (Case c : {Case{-150, 1}, {-400, 1}, {60, 1}, {150, 0}, {-60, 0}}) {
    // The view is not reset between cases, so each starts on the page where the last one ended: 0
    // to 1, held at 1, back to 1, then to 0, and back to 0. The threshold is 500 / 5 = 100, so 150
    // turns the page and 60 does not.
    reached.clear();
    Drag(c.dx);
    Run(PagedView::kSettleSeconds + 0.1f);
    EXPECT_EQ(view_->CurrentPage(), c.page) << c.dx;
    EXPECT_FLOAT_EQ(StripX(), -500.0f * static_cast<float>(c.page)) << c.dx;
    // A drag that springs back announces its page too, once.
    EXPECT_EQ(reached, std::vector<int>{c.page}) << c.dx;
  }
}

TEST_F(PagedViewTest, GoingToAPageAnnouncesItWithOrWithoutTheSlide) {
  view_->GoToPage(1, false);
  EXPECT_EQ(reached, std::vector<int>{1});
  EXPECT_FLOAT_EQ(StripX(), -500);
  view_->GoToPage(0, true);
  // Half the settling time leaves the strip between the pages; the page is announced when the
  // slide ends, not when GoToPage is called.
  Run(PagedView::kSettleSeconds / 2);
  EXPECT_GT(StripX(), -500);
  EXPECT_LT(StripX(), 0);
  EXPECT_EQ(reached.size(), 1u) << "not there yet";
  Run(PagedView::kSettleSeconds);
  EXPECT_EQ(reached, (std::vector<int>{1, 0}));
  view_->GoToPage(5, false);
  EXPECT_EQ(view_->CurrentPage(), 1) << "clamped to the strip";
}

TEST_F(PagedViewTest, WithoutPagingADragMovesNothing) {
  view_->SetPagingEnabled(false);
  Drag(-300);
  Run(0.5f);
  EXPECT_FLOAT_EQ(StripX(), 0);
  EXPECT_TRUE(reached.empty());
}

}  // namespace
}  // namespace tarvex::engine
