// The game screen from a play's end to the next screen: the win and failed dialogs, the progress
// a pass unlocks, paying for a skip, the pause dialog and progress kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/flow/FlowFixture.h"
#include "dialogs/FailedDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/RateDialog.h"
#include "dialogs/RateScoreWidget.h"
#include "dialogs/ShopDialog.h"
#include "dialogs/SkipLevelDialog.h"
#include "dialogs/WinDialog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "screens/Toast.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// Plays the game screen through simulated time and input and checks both what is on screen and
// what was stored. A test usually adds a level, opens it with a callback that seeds stored
// progress or gems, plays a slide, then waits for the dialog that ends the play. Win() and
// CurrentDialog() give access to that dialog, while Prefs, DataManager and CurrencyController show
// what the play left behind. Those stores outlive a single play, so table-driven tests call
// Reinstall() before each row to keep one row's progress out of the next.
class GameScreen : public FlowTest {
 protected:
  // Counts the lit stars among the dialog's three slots. The result changes while the win dialog
  // animates, so callers must choose the moment at which they ask.
  int ShownStars(WinDialog& win) const {
    int shown = 0;
    for (int i = 0; i < 3; ++i) shown += win.star(i)->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(GameScreen, AWonLevelShowsItsStarsAndNextPlaysTheFollowingLevel) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  AddLevel(Mode::Classic, 0, 1, kOneSlide);
  OpenLevel("Classic", 0, 0);
  ASSERT_EQ(ActiveScene(), kGameScene);
  ASSERT_NE(board(), nullptr);

  // The title counts levels from one while the stored indexes count from zero, so level 0 is shown
  // as "LEVEL 1" and passing it moves the unlocked index to 1.
  WinOneSlide();
  WinDialog* win = Win();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Title()->String(), "LEVEL 1");
  EXPECT_EQ(win->oldStarCount(), 0);
  EXPECT_EQ(win->newStarCount(), 3);
  app().StepSeconds(1.5f);  // the stars have landed
  EXPECT_EQ(ShownStars(*win), 3);
  EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), 1);
  EXPECT_EQ(Prefs::GetNumStar(0, 0), 3);

  // The tap goes to the button by its node path, so renaming a node on the way breaks this step
  // even if the button still works.
  ASSERT_TRUE(app().TapNode("DialogController/WinDialog/Panel/ButtonNext"));
  app().StepSeconds(1);
  EXPECT_EQ(ActiveScene(), kGameScene);
  EXPECT_EQ(Prefs::currentLevel(), 1);
  EXPECT_EQ(CurrentDialog(), nullptr);
  ASSERT_NE(MainController::instance, nullptr);
  EXPECT_FALSE(MainController::instance->isComplete());
  EXPECT_EQ(Prefs::continuePlayLevel(), 1);
}

TEST_F(GameScreen, OnlyStarsBeyondTheBestBeforeAreCountedUp) {
  // A row fixes the best result stored earlier and how wasteful the play is. The shown counts are
  // read twice, once as the dialog opens and once after the count-up, to tell old stars from newly
  // added ones.
  struct Case {
    const char* name;
    int storedBefore;
    int extraSlides;  // pairs of slides there and back before the winning one
    int shownAtOpen;  // -1: as many as the play earned
    int shownAtEnd;   // -1: as many as the play earned
    int collected;    // the mode's star-collection counter afterwards (it starts at 5)
  };
  // The counter grows only by the improvement: 0 to 3 stars gives 5 + 3 = 8, 1 to 3 gives 5 + 2 =
  // 7, and a result below the stored 3 leaves it at 5.
  const Case cases[] = {
      {"first three stars", 0, 0, 0, 3, 8},
      {"one star improved to three", 1, 0, 1, 3, 7},
      {"worse than the best", 3, 1, -1, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reinstall();
    AddLevel(Mode::Classic, 0, 0, kOneSlide);
    // With the unlocked index at 4, level 0 already lies behind the frontier, so the rows differ
    // only in their stars and extra moves.
    OpenLevel("Classic", 0, 0, [&] {
      Prefs::SetUnlockedLevel("Classic", 0, 4);
      Prefs::SetNumStar(0, 0, c.storedBefore);
      DataManager::SaveCollectStarCount(Mode::Classic, 5);
    });
    // Each pair moves the tile from (1,0) to (2,0) and back. The board ends as it began but two
    // moves are spent, so with one pair the winning slide is the third move.
    for (int i = 0; i < c.extraSlides; ++i) {
      SlideTile(1, 0, 1, 0);
      SlideTile(2, 0, -1, 0);
    }
    SlideTile(1, 0, 0, 1);
    WaitForDialog(6);
    WinDialog* win = Win();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->oldStarCount(), c.storedBefore);
    int earned = win->newStarCount();
    // The test fixes only that three moves earn fewer than three stars. The exact number is left
    // open, which is why the table uses -1 and the checks below fall back to the earned value.
    if (c.extraSlides > 0) {
      EXPECT_LT(earned, 3);
    }
    // Read before any further time passes: an improved result opens with the old stars only, so
    // the second row must show 1 here and 3 two seconds later.
    EXPECT_EQ(ShownStars(*win), c.shownAtOpen < 0 ? earned : c.shownAtOpen);
    app().StepSeconds(2);
    EXPECT_EQ(ShownStars(*win), c.shownAtEnd < 0 ? earned : c.shownAtEnd);
    EXPECT_EQ(Prefs::GetNumStar(0, 0), std::max(c.storedBefore, earned)) << "the best stays";
    EXPECT_EQ(DataManager::LoadCollectStarCount(Mode::Classic), c.collected);
    // A header slot without a "Star" child counts as unlit instead of failing the test.
    int headerStars = 0;
    for (engine::Node* slot : board()->GameHeader()->StarTransforms()) {
      engine::Node* star = slot->Find("Star");
      headerStars += star && star->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(headerStars, earned) << "the header shows this play's stars, as the dialog does";
    EXPECT_EQ(DataManager::LoadCollectStarCount(Mode::Star), 0) << "only the level's own mode";
  }
}

TEST_F(GameScreen, APassMovesTheFrontierAndTheContinuePosition) {
  // Keeps the unlock frontier apart from the continue position. The frontier moves only when the
  // frontier level itself is passed, while the continue position follows whichever level was just
  // played.
  struct Case {
    const char* name;
    int level;
    int unlockedBefore;
    int unlockedAfter;
    bool nextWorldOpen;
    int continueWorld, continueLevel;
    int passReports;  // the stored count of levels passed in the mode
  };
  // Passing level 3 with 10 unlocked leaves the frontier at 10 and reports no new pass, yet
  // continue moves to 4. Index 59 is the last of a world: the frontier becomes 60, world 1 opens
  // and continue points to its level 0.
  const Case cases[] = {
      {"frontier", 5, 5, 6, false, 0, 6, 1},
      {"already passed", 3, 10, 10, false, 0, 4, 0},
      {"last of the world", 59, 59, 60, true, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddLevel(Mode::Classic, 0, c.level, kOneSlide);
    // The pass count is compared as an absolute 0 or 1, so the count from the previous row has to
    // be gone.
    Reinstall();
    OpenLevel("Classic", 0, c.level,
              [&] { Prefs::SetUnlockedLevel("Classic", 0, c.unlockedBefore); });
    WinOneSlide();
    ASSERT_NE(Win(), nullptr);
    EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), c.unlockedAfter);
    EXPECT_EQ(Prefs::IsWorldUnlocked("Classic", 1), c.nextWorldOpen);
    EXPECT_EQ(Prefs::continuePlayMode(), "Classic");
    EXPECT_EQ(Prefs::continuePlayWorld(), c.continueWorld);
    EXPECT_EQ(Prefs::continuePlayLevel(), c.continueLevel);
    EXPECT_EQ(DataManager::LoadUnlockLevelCount(Mode::Classic), c.passReports);
  }
}

// World 0 has no level after index 59, so Next leaves the game screen. The current level stays 59
// instead of moving to an index that does not exist.
TEST_F(GameScreen, NextAfterTheLastLevelOfAWorldOpensWorldSelection) {
  AddLevel(Mode::Classic, 0, 59, kOneSlide);
  OpenLevel("Classic", 0, 59, [] { Prefs::SetUnlockedLevel("Classic", 0, 59); });
  WinOneSlide();
  ASSERT_NE(Win(), nullptr);
  Win()->OnNextClick();
  app().StepSeconds(1);
  EXPECT_EQ(ActiveScene(), kWorldScene);
  EXPECT_EQ(Prefs::currentLevel(), 59);
}

TEST_F(GameScreen, RunningOffTheTrackOpensTheFailedDialogAndRetryReplays) {
  AddLevel(Mode::Moving, 0, 0, kRunOff);
  OpenLevel("Moving", 0, 0);
  // No tile is touched: the ball runs off by itself, and the wait has to cover its whole way.
  WaitForDialog(12);
  auto* failed = dynamic_cast<FailedDialog*>(CurrentDialog());
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->Title()->String(), "LEVEL 1");
  // Play stays stopped while the dialog is up. The retry must lift that again, which the last
  // check of this test confirms.
  EXPECT_TRUE(MainController::IsStop());
  EXPECT_EQ(Prefs::GetUnlockedLevel("Moving", 0), 0);

  ASSERT_TRUE(app().TapNode("DialogController/FailedDialog/Panel/ButtonRetry"));
  app().StepSeconds(1);
  EXPECT_EQ(ActiveScene(), kGameScene);
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_FALSE(MainController::IsStop());
}

TEST_F(GameScreen, ASkipChargesTheConfiguredGemsOrRefusesWithANotice) {
  // The rows are built around this price, giving balances of 25, 20 and 19 gems. The assertion
  // against the loaded configuration further down keeps them on the boundary if the setting
  // changes.
  const int cost = 20;  // Config/settings.json
  struct Case {
    const char* name;
    int gems;
    bool passes;
  };
  const Case cases[] = {
      {"more than the price", cost + 5, true},
      {"exactly the price", cost, true},
      {"one gem short", cost - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddLevel(Mode::Classic, 0, 0, kOneSlide);
    Reinstall();
    OpenLevel("Classic", 0, 0, [&] { CurrencyController::SetBalance(c.gems); });
    ASSERT_EQ(ConfigController::Config().skipLevelCost, cost);
    // The level is still at the frontier, so the skip has to be paid for and asks first.
    // SkippingAPassedLevelIsFree covers the path without the question.
    MainController::instance->SkipLevel();
    app().StepSeconds(0.5f);
    auto* skip = dynamic_cast<SkipLevelDialog*>(CurrentDialog());
    ASSERT_NE(skip, nullptr);
    EXPECT_NE(skip->message()->String().find(std::to_string(cost)), std::string::npos);
    ASSERT_TRUE(app().TapNode("DialogController/SkipLevelDialog/Panel/ButtonYes"));
    app().StepSeconds(1.5f);
    // A paid skip leaves 25 - 20 = 5 or 20 - 20 = 0 gems, and a refused one leaves all 19.
    EXPECT_EQ(CurrencyController::GetBalance(), c.passes ? c.gems - cost : c.gems);
    EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), c.passes ? 1 : 0);
    if (c.passes) {
      ASSERT_NE(Win(), nullptr);
      // A skip counts as a pass and unlocks the next level, but it earns no stars.
      EXPECT_EQ(Win()->newStarCount(), 0);
    } else {
      // Comparing the pointer shows that it is the same dialog, not a second one opened after the
      // refusal.
      EXPECT_EQ(CurrentDialog(), skip) << "the dialog stays open";
      ASSERT_NE(Toast::instance(), nullptr);
      EXPECT_TRUE(Toast::instance()->isShowing());
      EXPECT_EQ(Toast::instance()->messageTransform()->String(), "You don't have enough gems");
    }
  }
}

TEST_F(GameScreen, AHintThePlayerCannotPayForOpensTheShopOverTheSameBoard) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  // A player who has seen what the hint does.
  OpenLevel("Classic", 0, 0, [] { DataManager::SaveShowHintGuide(); });
  // After start-up, which gives a new player a first hint.
  using Item = CurrencyController::Item;
  // Adding the negative of the current count empties the stock whatever its size, so the hint can
  // only be had by paying.
  CurrencyController::AddItems(Item::Hint, -CurrencyController::ItemCount(Item::Hint));
  // One gem below the price is the closest balance that must still be refused.
  CurrencyController::SetBalance(CurrencyController::ItemPrice(Item::Hint) - 1);
  // Kept for the comparison at the end: a board rebuilt behind the shop would hold different tile
  // objects.
  Tile* tile = board()->GetTile(CellPos(1, 0));
  ASSERT_NE(tile, nullptr);
  board()->OnClickHint();
  app().StepSeconds(0.5f);
  EXPECT_FALSE(board()->hintShowing());
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::ItemPrice(Item::Hint) - 1);
  ASSERT_NE(dynamic_cast<ShopDialog*>(CurrentDialog()), nullptr);
  // The open dialog holds the ball under its own pause id. Closing must take that id out again,
  // and the set must end up empty for the ball to roll on.
  EXPECT_TRUE(board()->ballPauseSet().contains(Dialog::pauseId));
  CurrentDialog()->Close();
  app().StepSeconds(0.5f);
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_TRUE(board()->ballPauseSet().empty());
  EXPECT_EQ(board()->levelStatus(), Board::LevelStatus::Playing);
  EXPECT_EQ(board()->GetTile(CellPos(1, 0)), tile) << "the tiles stay where they were";
  EXPECT_FALSE(board()->usedHint());
}

// Level 2 lies behind the unlocked index 7, so the skip goes straight to the win dialog. The 3
// gems would not cover the price, and continue still moves on to level 3.
TEST_F(GameScreen, SkippingAPassedLevelIsFree) {
  AddLevel(Mode::Classic, 0, 2, kOneSlide);
  OpenLevel("Classic", 0, 2, [] {
    Prefs::SetUnlockedLevel("Classic", 0, 7);
    CurrencyController::SetBalance(3);
  });
  MainController::instance->SkipLevel();
  app().StepSeconds(1);
  ASSERT_NE(Win(), nullptr);
  EXPECT_EQ(CurrencyController::GetBalance(), 3);
  EXPECT_EQ(Prefs::continuePlayLevel(), 3);
}

TEST_F(GameScreen, TheRateDialogWantsAScoreAndOnlyTopScoresGoToTheStore) {
  struct Case {
    int score;
    bool closes;
    bool rated;
    bool storeOpened;
  };
  // Without a score, Yes neither closes the dialog nor records a rating. A 3 is recorded and
  // closes it, and a 5 also opens the store page.
  const Case cases[] = {{0, false, false, false}, {3, true, true, false}, {5, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Reinstall();
    AddLevel(Mode::Classic, 0, 0, kOneSlide);
    OpenLevel("Classic", 0, 0);
    DialogController::instance()->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
    app().StepSeconds(0.5f);
    auto* rate = dynamic_cast<RateDialog*>(CurrentDialog());
    ASSERT_NE(rate, nullptr);
    if (c.score > 0) {
      // The star nodes are numbered from one, so the score doubles as the suffix: a score of 3
      // taps "Star3". A score of 0 has no node and is tested by tapping nothing.
      ASSERT_TRUE(app().TapNode("DialogController/RateDialog/Panel/rateScoreWidget/Star" +
                                std::to_string(c.score)));
    }
    EXPECT_EQ(rate->rateScoreWidget()->Score(), c.score);
    rate->OnYesClick();
    app().StepSeconds(0.5f);
    EXPECT_EQ(CurrentDialog() == nullptr, c.closes);
    EXPECT_EQ(CUtils::IsGameRated(), c.rated);
    EXPECT_EQ(engine::Device::OpenedUrls().size(), c.storeOpened ? 1u : 0u);
  }
}

// The same key toggles the pause dialog during play. Both directions need the half second for the
// dialog to finish changing.
TEST_F(GameScreen, TheBackKeyOpensAndClosesThePauseDialog) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  OpenLevel("Classic", 0, 0);
  app().Back();
  app().StepSeconds(0.5f);
  ASSERT_NE(dynamic_cast<PauseDialog*>(CurrentDialog()), nullptr);
  app().Back();
  app().StepSeconds(0.5f);
  EXPECT_EQ(CurrentDialog(), nullptr);
  // After a win the back key no longer pauses: the play area takes no input.
  WinOneSlide();
  ASSERT_NE(Win(), nullptr);
  // The win dialog is closed first so that the next back key has no dialog to act on; a dialog
  // found afterwards could only be a new one.
  Win()->Close();
  app().StepSeconds(0.5f);
  app().Back();
  app().StepSeconds(0.5f);
  EXPECT_EQ(CurrentDialog(), nullptr);
}

TEST_F(GameScreen, AMissingLevelGoesBackHomeAndKeepsTheProgress) {
  // No level is added for index 30, so loading has nothing to show. The unlocked index 31 is
  // seeded to prove that this failure does not touch progress.
  OpenLevel("Classic", 0, 30, [] { Prefs::SetUnlockedLevel("Classic", 0, 31); });
  app().StepSeconds(0.5f);
  EXPECT_NE(app().Find("HomeController"), nullptr);
  EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), 31);
}

TEST_F(GameScreen, ProgressAndTheContinuePositionSurviveARestart) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  OpenLevel("Classic", 0, 0);
  WinOneSlide();
  ASSERT_NE(Win(), nullptr);
  // Closing and reopening without Reinstall() keeps the storage but drops the running screens, so
  // the values checked below must have been written out.
  Close();

  Open(kHomeScene);
  EXPECT_EQ(ActiveScene(), kHomeScene) << "not a first visit any more";
  EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), 1);
  EXPECT_EQ(Prefs::GetNumStar(0, 0), 3);
  EXPECT_EQ(Prefs::continuePlayMode(), "Classic");
  EXPECT_EQ(Prefs::continuePlayWorld(), 0);
  EXPECT_EQ(Prefs::continuePlayLevel(), 1);
}

}  // namespace
}  // namespace tarvex::testing
