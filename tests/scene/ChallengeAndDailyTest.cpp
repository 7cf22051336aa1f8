// The game screen in the timed challenge run and in the daily puzzle: the run's chain, its end
// with and without a reward, the second chance after a loss, the daily three-star reward and the
// daily endings of the win and failed dialogs.
#include <gtest/gtest.h>

#include "app/flow/FlowFixture.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/header/TimeProgressBar.h"
#include "dialogs/ChallengeResurrectPage.h"
#include "dialogs/FailedDialog.h"
#include "dialogs/RewardAnimationPage.h"
#include "dialogs/WinDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;
using Corvane::Strategy::ChallengeStrategy;
using Corvane::Strategy::DailyChallengeStrategy;
using Corvane::Strategy::TimeStrategy;

// Three stars on the finished track; the starred straight below the gap moves up.
const std::vector<std::string> kThreeStars = {
    ".   .    .    .    .", ".   .    .    .    .", "SR  NLR* NLR* .    GL",
    ".   .    .    NLR* .", ".   .    .    .    .",
};

template <typename T>
T* FindChild(engine::Node& node) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    if (auto* child = dynamic_cast<T*>(node.Child(i))) return child;
  }
  return nullptr;
}

class ChallengeRun : public FlowTest {
 protected:
  ChallengeRun() { UseSmallSurface(); }

  // A pool of two difficulty-0 levels: every run is these two, in some order.
  void AddPool(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    AddLevel(Mode::Challenge, 0, 0, first);
    AddLevel(Mode::Challenge, 0, 1, second);
  }

  // Wins the level on the board with its one slide, whichever of the pool it is.
  void WinCurrent() {
    if (board()->GetTile(CellPos(1, 1))) {
      SlideTile(1, 1, 0, 1);
    } else {
      SlideTile(1, 3, 0, -1);
    }
  }

  template <typename T>
  T* Page() const {
    return MainController::instance ? FindChild<T>(*MainController::instance) : nullptr;
  }

  Dialog* WaitForResult() {
    WaitForDialog(3);
    return CurrentDialog() && CurrentDialog()->dialogType() == DialogType::ChallengeResult
               ? CurrentDialog()
               : nullptr;
  }
};

TEST_F(ChallengeRun, TheHomeScreenOffersTheRunAndTheGameScreenPlaysTheWholeChain) {
  AddPool(kSlideUp, kSlideDown);
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  ASSERT_TRUE(ChallengeStrategy::IsInitialized());
  ASSERT_TRUE(app().TapNode("HomeController/Page/modes/challengeModeLine/Challenge"));
  app().StepSeconds(1.5f);
  ASSERT_EQ(ActiveScene(), kGameScene);
  ASSERT_NE(board(), nullptr);
  ASSERT_EQ(board()->challengeLevelList().size(), 2u);

  const int gems = CurrencyController::GetBalance();
  WinCurrent();
  app().StepSeconds(8);
  EXPECT_EQ(board()->challengeLevelIndex(), 1) << "the ball home moves the run on";
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_FALSE(MainController::IsStop());

  WinCurrent();
  app().StepSeconds(6);
  // Every level passed, the first time today: the gems are paid and the page shows them.
  auto* page = Page<RewardAnimationPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(),
            ChallengeStrategy::AllLevelPassedStatus::Collected);
  EXPECT_EQ(CurrencyController::GetBalance(), gems + 50);
  EXPECT_EQ(CurrentDialog(), nullptr) << "the result waits for the page";
  page->OnClick();
  EXPECT_NE(WaitForResult(), nullptr);
}

TEST_F(ChallengeRun, ASecondFullRunTheSameDayGoesStraightToTheResult) {
  AddPool(kSlideUp, kSlideDown);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    OpenLevel("Challenge", 0, 0);
    const int gems = CurrencyController::GetBalance();
    WinCurrent();
    app().StepSeconds(8);
    WinCurrent();
    app().StepSeconds(6);
    if (run == 0) {
      ASSERT_NE(Page<RewardAnimationPage>(), nullptr);
      Page<RewardAnimationPage>()->OnClick();
    } else {
      // The day's all-levels reward is taken and the score is far below the threshold.
      EXPECT_EQ(Page<RewardAnimationPage>(), nullptr);
      EXPECT_EQ(CurrencyController::GetBalance(), gems);
    }
    EXPECT_NE(WaitForResult(), nullptr);
  }
}

TEST_F(ChallengeRun, TimeUpOffersASecondChanceThatReplaysTheLevelOrEndsTheRun) {
  AddPool(kSlideUp, kSlideDown);
  struct Case {
    const char* name;
    bool resurrect;
  };
  for (const Case& c : {Case{"declined", false}, Case{"paid", true}}) {
    SCOPED_TRACE(c.name);
    Reinstall();
    OpenLevel("Challenge", 0, 0, [] { CurrencyController::SetBalance(5); });
    // The countdown, then the level's whole time without a move.
    const float limit = ChallengeStrategy::GetChallengeLevelTime(0);
    app().StepSeconds(limit);
    EXPECT_FALSE(MainController::instance->isFailed()) << "the bar waits for the countdown";
    for (int frame = 0; frame < 600 && !MainController::instance->isFailed(); ++frame)
      app().StepFrames(1);
    ASSERT_TRUE(MainController::instance->isFailed());
    app().StepSeconds(0.6f);
    auto* page = Page<ChallengeResurrectPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CurrentDialog(), nullptr);
    app().StepSeconds(2.5f);  // until the offer can be taken
    if (c.resurrect) {
      page->OnClickOk();
      app().StepSeconds(1.5f);
      EXPECT_EQ(CurrencyController::GetBalance(), 5 - ChallengeStrategy::resurrectGem);
      EXPECT_FALSE(MainController::IsStop());
      EXPECT_EQ(CurrentDialog(), nullptr);
      // The same level again, with the whole of its time.
      ChallengeGameHeader* header = board()->ChallengeHeader();
      ASSERT_NE(header, nullptr);
      EXPECT_GT(header->timeProgressBar()->Value(), 0.9f);
      EXPECT_EQ(board()->challengeLevelIndex(), 0);
    } else {
      page->OnClickNo();
      EXPECT_NE(WaitForResult(), nullptr);
      EXPECT_EQ(CurrencyController::GetBalance(), 5);
    }
  }
}

class DailyPuzzle : public FlowTest {
 protected:
  // The first daily puzzle explains the move limit first; the player reads it and closes it.
  void OpenDaily() {
    OpenLevel("Daily", 0, 0);
    if (!DailyChallengeStrategy::IsGuideDone()) {
      ASSERT_NE(DialogController::instance(), nullptr);
      ASSERT_TRUE(DialogController::instance()->IsDialogShowing(DialogType::Guide));
      DialogController::instance()->CloseCurrentDialog();
      app().StepSeconds(0.5f);
    }
  }
};

TEST_F(DailyPuzzle, TheFirstThreeStarWinPaysTheItemsAndTheDialogSaysSo) {
  AddLevel(Mode::Daily, 0, 0, kThreeStars);
  struct Case {
    const char* name;
    int itemsAdded;
    bool itemLine;
  };
  const Case cases[] = {{"first three stars", 2, true}, {"three stars again", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenDaily();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->targetMove(), 2) << "1.2 times the level's one move, rounded up";
    const int items = CurrencyController::ItemCount(CurrencyController::Item::Hint);
    SlideTile(3, 1, 0, 1);
    WaitForDialog(8);
    ASSERT_NE(Win(), nullptr);
    EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items + c.itemsAdded);
    EXPECT_EQ(DailyChallengeStrategy::GetDayLevelScore(TimeStrategy::Time()), 3);
    EXPECT_EQ(Win()->Title()->String(), "Complete");
    EXPECT_FALSE(Win()->buttonNext()->ActiveSelf());
    EXPECT_EQ(Win()->item()->ActiveSelf(), c.itemLine);
    EXPECT_FALSE(Win()->complete()->ActiveSelf());
  }
}

TEST_F(DailyPuzzle, RunningOutOfMovesFailsWithTheDailyEnding) {
  AddLevel(Mode::Daily, 0, 0, kThreeStars);
  OpenDaily();
  SlideTile(3, 1, -1, 0);
  SlideTile(2, 1, 1, 0);
  WaitForDialog(3);
  auto* failed = dynamic_cast<FailedDialog*>(CurrentDialog());
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->Title()->String(), "Failed !");
  EXPECT_FALSE(failed->buttonMenu()->ActiveSelf());
  EXPECT_FALSE(failed->failed()->ActiveSelf());
  EXPECT_EQ(DailyChallengeStrategy::GetDayLevelScore(TimeStrategy::Time()), -1)
      << "a failed attempt records nothing";
}

}  // namespace
}  // namespace tarvex::testing
