/*
 * Exercises both kinds of hint on a real board: the path hint, which outlines the track and sends
 * arrows along it, and the guide hint, which restarts the level and accepts only the solution's
 * moves. Most tests start the same small level, trigger a hint through a button handler or
 * directly, run the app for a set time and read back board, outline and store state. The click
 * handlers take payment in items or gems, whereas UseHint and UseGuideHint apply a hint without
 * that step. Item counts, gems and use totals live in the store, so they are set before the click
 * that reads them. Tests that depend on a strategy variant skip themselves when it is not in
 * force.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HintArrow.h"
#include "core/TileHint.h"
#include "engine/base/Resources.h"
#include "engine/ui/Text.h"
#include "persistence/DataManager.h"
#include "rules/AchievementStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "services/device/SystemLanguageEx.h"
#include "support/BoardFixture.h"

namespace tarvex::testing {
namespace {

// Start at the lower left, goal above the lower right corner. The straight at (2,1) must slide
// down into the gap to close the track.
Level HintLevel(Level::LevelMode mode = Level::LevelMode::Classic) {
  // The track runs right along the bottom row from (0,0) and turns up at (3,0) into the goal at
  // (3,1), whose only open side faces down. The target is one move.
  Level level = MakeLevel({". . . .",     //
                           ". . . .",     //
                           ". . NLR GD",  //
                           "SR NLR . NLU"},
                          mode, 1);
  // Five cells including both ends. Start and goal get no outline, which leaves three: (1,0),
  // (2,0) and (3,0).
  level.hintPath = std::vector<CellPos>{CellPos(0, 0), CellPos(1, 0), CellPos(2, 0), CellPos(3, 0),
                                        CellPos(3, 1)};
  // Slide takes from and to cells: (2,1) goes down to (2,0). Guided play uses this list as its
  // queue.
  level.moves = std::vector<AMove>{Slide(2, 1, 2, 0)};
  return level;
}

// Adds store set-up, a restart for table tests and small readers for buttons and arrows to the
// board fixture.
class HintTest : public BoardTest {
 protected:
  // Gems live in the encrypted store, whose settings ship with the content. Hints paid for count
  // towards an achievement, as at start-up.
  void SetUp() override {
    engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
    Corvane::Strategy::AchievementStrategy::Initialize();
  }
  // A fresh scene for the next case of a table.
  void Restart(const Level& level) {
    // On the first case there is no board yet and this goes straight to Start. Later the old scene
    // is emptied first, so that no nodes of the previous case remain beside the new ones.
    if (board) {
      board->Destroy();
      // Counts down so that a child leaving the list does not shift those still to be visited. The
      // decrement sits in the condition because the index is unsigned and could never fall below
      // zero.
      for (std::size_t i = app.SceneRoot().ChildCount(); i-- > 0;) {
        app.SceneRoot().Child(i)->Destroy();
      }
      // One frame lets the destroyed nodes go before the fixture drops its pointer and builds the
      // next board.
      app.Step(engine::App::kFrameTime);
      board = nullptr;
    }
    Start(level);
  }
  std::string Label(BoardButton* button) {
    auto* text = dynamic_cast<engine::Text*>(button->Find("Count"));
    return text ? text->String() : "<none>";
  }
  // False both when the button has no gem icon and when the icon is there but switched off.
  bool GemShown(BoardButton* button) {
    engine::Node* gem = button->Find("Gem");
    return gem && gem->ActiveSelf();
  }
  // Arrows pass from one outline to the next, so only the sum over all outlines tells how many are
  // under way.
  std::size_t ArrowsInFlight() const {
    std::size_t n = 0;
    for (TileHint* h : board->tileHints()) n += h->MovingArrowCount();
    return n;
  }
};

TEST_F(HintTest, OutlinesCoverTheInnerCellsWithFadesAtTheEnds) {
  Start(HintLevel());
  const auto& hints = board->tileHints();
  // The list follows the track, so index 0 is next to the start and index 2 next to the goal. Each
  // outline links to its successor, and the last link is null.
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_EQ(hints[0]->position(), CellPos(1, 0));
  EXPECT_EQ(hints[2]->position(), CellPos(3, 0));
  EXPECT_TRUE(hints[0]->isFadeIn());
  EXPECT_FALSE(hints[1]->isFadeIn() || hints[1]->isFadeOut());
  EXPECT_TRUE(hints[2]->isFadeOut());
  EXPECT_EQ(hints[0]->nextTileHint(), hints[1]);
  EXPECT_EQ(hints[2]->nextTileHint(), nullptr);
  for (TileHint* h : hints) {
    // The shapes are built when the level starts but stay inactive until a hint is shown.
    EXPECT_TRUE(h->HasShape());
    EXPECT_FALSE(h->ActiveSelf());
  }
  // The bend at (3,0) enters from the left and leaves upwards.
  EXPECT_EQ(hints[2]->inPath(), Tile::Path::Left);
  EXPECT_EQ(hints[2]->outPath(), Tile::Path::Up);
}

TEST_F(HintTest, ShortOrMissingTracksAndMovingLevelsMakeNoOutlines) {
  struct Case {
    const char* name;
    std::vector<CellPos> path;
    Level::LevelMode mode;
  };
  // A path of n cells has n - 2 inner ones, so up to two cells leave nothing to outline. The
  // moving level's three cells would give one outline at (1,0); there it is the mode that rules it
  // out.
  const Case cases[] = {
      {"empty", {}, Level::LevelMode::Classic},
      {"single cell", {CellPos(0, 0)}, Level::LevelMode::Classic},
      {"two cells", {CellPos(0, 0), CellPos(1, 0)}, Level::LevelMode::Classic},
      {"moving level", {CellPos(0, 0), CellPos(1, 0), CellPos(2, 0)}, Level::LevelMode::Moving},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level level = HintLevel(c.mode);
    level.hintPath = c.path;
    Restart(level);
    EXPECT_TRUE(board->tileHints().empty());
  }
}

TEST_F(HintTest, ShowTracksTileMovesAndHide) {
  Start(HintLevel());
  board->UseHint();
  EXPECT_TRUE(board->hintShowing());
  EXPECT_TRUE(board->usedHint());
  // Showing fades in, so full opacity is only expected after the fade has had time to finish.
  app.RunFor(0.3f);
  for (TileHint* h : board->tileHints()) {
    EXPECT_TRUE(h->ActiveSelf());
    EXPECT_FLOAT_EQ(h->Alpha(), 1.0f);
  }
  // A slide away from the track is a grid change: the empty gap at (2,0) turns dim.
  ASSERT_TRUE(SlideTile(2, 1, 0, 1));
  TileHint* gap = board->GetTileHint(CellPos(2, 0));
  ASSERT_NE(gap, nullptr);
  EXPECT_FALSE(gap->isHintVaild());
  EXPECT_NEAR(gap->outline()->Alpha(), TileHint::kDimAlpha, 1e-4);
  // The straight at (1,0) has not moved and still fits its outline, so only the cell without a
  // fitting tile is dimmed.
  EXPECT_TRUE(board->GetTileHint(CellPos(1, 0))->isHintVaild());
  EXPECT_FALSE(gap->isShowBackground());

  // Sliding the straight into the gap makes it bright and completes the level, which hides all.
  ASSERT_TRUE(SlideTile(2, 2, 0, -1));
  ASSERT_TRUE(SlideTile(2, 1, 0, -1));
  EXPECT_TRUE(gap->isHintVaild());
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  EXPECT_FALSE(board->hintShowing());
  // Hiding fades out first; the outlines become inactive once that is over.
  app.RunFor(0.3f);
  for (TileHint* h : board->tileHints()) EXPECT_FALSE(h->ActiveSelf());
}

TEST_F(HintTest, WrongTurnOfATileDimsItsOutline) {
  Start(HintLevel());
  board->UseHint();
  // A straight standing upright in a left-right cell does not match.
  TileHint* hint = board->GetTileHint(CellPos(1, 0));
  // The outline at (1,0) expects Left and Right. The sides are compared as a set, so {Right, Left}
  // fits in either order, while {Up, Down} and the lone Left do not.
  hint->CheckPath(std::vector<Tile::Path>{Tile::Path::Up, Tile::Path::Down});
  EXPECT_FALSE(hint->isHintVaild());
  hint->CheckPath(std::vector<Tile::Path>{Tile::Path::Right, Tile::Path::Left});
  EXPECT_TRUE(hint->isHintVaild());
  hint->CheckPath(std::vector<Tile::Path>{Tile::Path::Left});
  EXPECT_FALSE(hint->isHintVaild());
}

TEST_F(HintTest, PrewarmFillsTheTrackOnceAndTheEmitterKeepsItsCycle) {
  Start(HintLevel());
  board->UseHint();
  EXPECT_TRUE(board->isHintPrewarm());
  // Over the last t >= 4.5 s three arrows a burst have left the start; those still on the track
  // are spread over all three outlines.
  std::size_t prewarmed = ArrowsInFlight();
  // An arrow needs 1.5 s per outline, so three outlines take 4.5 s. Bursts of three start every
  // 1.25 s, and three full bursts fit into that span: at least 9 arrows.
  EXPECT_GE(prewarmed, 9u);
  for (TileHint* h : board->tileHints()) EXPECT_GT(h->MovingArrowCount(), 0u);
  // Only the first outline emits in a loop. The others move on the arrows handed to them, so a
  // second emitter would put too many on the track.
  EXPECT_TRUE(board->tileHints().front()->playLoop());
  EXPECT_FALSE(board->tileHints()[1]->playLoop());

  // Hiding and showing again neither pre-places a second time nor starts a second emitter.
  board->HideHint();
  board->ShowHint();
  // No time passes between hiding and showing, so an equal count means that nothing was placed
  // again and nothing was lost.
  EXPECT_EQ(ArrowsInFlight(), prewarmed);
}

TEST_F(HintTest, EmitterSendsThreeArrowsPerCycleAndHandsThemOn) {
  Start(HintLevel());
  const auto& hints = board->tileHints();
  // The outlines are shown directly and not through UseHint, so the track is not filled in advance
  // and the arrows can be counted from zero.
  for (TileHint* h : hints) h->Show();
  TileHint* first = hints.front();
  first->PlayAnimLoop(0);
  // Emissions fall at 0.35 and 0.7 in the first cycle (0 itself has passed), then at 1.25.
  app.RunFor(1.0f);
  EXPECT_EQ(first->MovingArrowCount(), 2u);
  app.RunFor(0.3f);
  // At 1.3 s the arrows sent at 0.35, 0.7 and 1.25 are all still on the first outline, as none has
  // travelled its 1.5 s yet.
  EXPECT_EQ(first->MovingArrowCount(), 3u);
  // The first arrow arrives at 0.35 + 1.5 s and the next outline takes over.
  app.RunFor(0.6f);
  // At 1.9 s only the arrow sent at 0.35 has arrived, at 1.85. The next one, from 0.7, is due at
  // 2.2, so exactly one has been handed on.
  EXPECT_EQ(hints[1]->MovingArrowCount(), 1u);
  EXPECT_GE(first->IdleArrowCount(), 1u);
  // Idle arrows are reused rather than piling up.
  app.RunFor(5.0f);
  // With a 1.25 s cycle and 1.5 s of travel no more than four arrows are on the outline at once,
  // so a pool that reuses idle ones stays within five.
  EXPECT_LE(first->arrows().size(), 5u);
}

TEST_F(HintTest, ArrowFollowsItsFadeFlags) {
  Start(HintLevel());
  TileHint* first = board->tileHints().front();
  TileHint* middle = board->tileHints()[1];
  first->Show();
  middle->Show();
  first->EmitArrow(0);
  middle->EmitArrow(0.5f);
  // The first outline fades in, so its arrow starts invisible and reaches full opacity within 0.4
  // s. The middle outline has no fade flags and its arrow is opaque from the beginning.
  EXPECT_FLOAT_EQ(first->arrows().front()->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(middle->arrows().front()->Alpha(), 1.0f);
  app.RunFor(0.4f);
  EXPECT_FLOAT_EQ(first->arrows().front()->Alpha(), 1.0f);
}

TEST_F(HintTest, SecondClickHidesAndThirdShowsWithoutPaying) {
  DataManager::SaveHintItemCount(2, false);
  Start(HintLevel());
  // Through the control itself, as a tap would.
  board->hintButton()->Click();
  EXPECT_TRUE(board->hintShowing());
  // The first click takes one of the two items. The later clicks only toggle the outlines, so both
  // the item count and the use total stay at 1.
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), 1);
  board->hintButton()->Click();
  EXPECT_FALSE(board->hintShowing());
  board->hintButton()->Click();
  EXPECT_TRUE(board->hintShowing());
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), 1);
  EXPECT_EQ(DataManager::LoadTotalHintUseCount(), 1);
}

TEST_F(HintTest, PaymentByItemThenGemsElseShop) {
  struct Case {
    const char* name;
    bool guide;
    int items;
    int gems;
    bool paid;
    int itemsAfter;
    int gemsAfter;
  };
  // Items are spent before gems: in the first row the 20 gems are untouched. Without an item the
  // path hint costs 5 gems (20 to 15) and the guide hint 10 (10 to 0). One gem short, at 4 or 9,
  // nothing is taken and nothing is shown.
  const Case cases[] = {
      {"path hint by item", false, 1, 20, true, 0, 20},
      {"path hint by gems", false, 0, 20, true, 0, 15},
      {"path hint refused", false, 0, 4, false, 0, 4},
      {"guide hint by item", true, 3, 20, true, 2, 20},
      {"guide hint by gems", true, 0, 10, true, 0, 0},
      {"guide hint refused", true, 0, 9, false, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    using Item = CurrencyController::Item;
    Item item = c.guide ? Item::GuideHint : Item::Hint;
    if (c.guide) {
      DataManager::SaveGuideHintItemCount(c.items, false);
    } else {
      DataManager::SaveHintItemCount(c.items, false);
    }
    CurrencyController::SetBalance(c.gems);
    // The use total lives in the store and outlasts the board, so each row has to clear it or it
    // would count the rows before.
    DataManager::SaveTotalHintUseCount(0);
    Restart(HintLevel());
    int shops = 0;
    // The callback counts requests to open the shop. A refused payment has to raise exactly one, a
    // successful one none.
    auto sub = board->onOpenShop.Subscribe([&] { ++shops; });
    if (c.guide) {
      board->OnClickGuideHint();
      // Used and showing are separate states: used records the purchase, showing whether the hint
      // is on at the moment. Right after a click both follow from whether it was paid.
      EXPECT_EQ(board->usedGuideHint(), c.paid);
      EXPECT_EQ(board->guideHintShowing(), c.paid);
    } else {
      board->OnClickHint();
      EXPECT_EQ(board->usedHint(), c.paid);
      EXPECT_EQ(board->hintShowing(), c.paid);
    }
    EXPECT_EQ(shops, c.paid ? 0 : 1);
    EXPECT_EQ(CurrencyController::ItemCount(item), c.itemsAfter);
    EXPECT_EQ(CurrencyController::GetBalance(), c.gemsAfter);
    // Only a path hint paid for counts as a hint used; the guide hint never does.
    EXPECT_EQ(DataManager::LoadTotalHintUseCount(), c.paid && !c.guide ? 1 : 0);
  }
}

TEST_F(HintTest, FirstPressShowsTheItemGuideWhenSomeoneListens) {
  // The variant can only be queried once the strategy has been initialised.
  Corvane::Strategy::ContrastStrategy::Initialize(SystemLanguageEx{});
  if (!Corvane::Strategy::ContrastStrategy::Props::IsShowHintGuide()) {
    GTEST_SKIP() << "the item explanation variant is not in force";
  }
  DataManager::SaveHintItemCount(1, false);
  Start(HintLevel());
  std::vector<Board::HintType> asked;
  auto sub = board->onShowItemGuide.Subscribe([&](Board::HintType t) { asked.push_back(t); });
  // The first press only raises the event: no outlines, and the item is still there. The second
  // goes through as usual, and the list of requests still holds just the one for the path hint.
  board->OnClickHint();
  EXPECT_FALSE(board->hintShowing());
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), 1);
  board->OnClickHint();
  EXPECT_TRUE(board->hintShowing());
  EXPECT_EQ(asked, std::vector<Board::HintType>{Board::HintType::Path});
}

TEST_F(HintTest, ButtonTextsFollowCountsPriceAndFreeFirstUse) {
  // Untouched counts (only the start-up gift) read "Free".
  DataManager::SaveHintItemCount(1, true);
  Start(HintLevel());
  EXPECT_EQ(Label(board->hintButton()), "Free");
  EXPECT_FALSE(GemShown(board->hintButton()));
  EXPECT_EQ(Label(board->guideHintButton()), "Free");

  DataManager::SaveHintItemCount(2, false);
  // Writing a count straight to the store does not touch the label, so the text has to be
  // refreshed by hand. The click further down updates its label itself.
  board->UpdateHintButtonText();
  EXPECT_EQ(Label(board->hintButton()), "\u00d72");
  EXPECT_FALSE(GemShown(board->hintButton()));
  // Each button ends its free text on its own.
  EXPECT_EQ(Label(board->guideHintButton()), "Free");
  board->OnClickHint();
  EXPECT_EQ(Label(board->hintButton()), "\u00d71");
  DataManager::SaveHintItemCount(0, false);
  board->UpdateHintButtonText();
  // Count and price share the same format. At zero items the text changes from the count to the
  // price of 5 gems, and the gem icon is what tells the two apart.
  EXPECT_EQ(Label(board->hintButton()), "\u00d75");
  EXPECT_TRUE(GemShown(board->hintButton()));
  DataManager::SaveGuideHintItemCount(0, false);
  board->UpdateHintButtonText();
  EXPECT_EQ(Label(board->guideHintButton()), "\u00d710");
}

TEST_F(HintTest, GuideHintRestartsAndWalksTheSolution) {
  DataManager::SaveHintItemCount(1, false);
  DataManager::SaveGuideHintItemCount(1, false);
  Start(HintLevel());
  board->OnClickHint();
  // Moves the straight away from its place, so that the restart has something to take back.
  ASSERT_TRUE(SlideTile(2, 1, 0, 1));
  ASSERT_EQ(board->currentMove(), 1);

  board->OnClickGuideHint();
  EXPECT_TRUE(board->guideHintShowing());
  // The path hint stays paid for although the restart hides it, so showing it later need not be
  // paid again.
  EXPECT_TRUE(board->usedHint());
  EXPECT_FALSE(board->hintShowing());
  // The restart puts the move count back to zero and the straight back at (2,1), since the
  // solution only holds from the opening position.
  EXPECT_EQ(board->currentMove(), 0);
  ASSERT_NE(At(2, 1), nullptr);
  EXPECT_EQ(board->guideMoves().size(), 1u);
  EXPECT_FALSE(board->undoButton()->Interactable());
  // Only the solution's move is allowed.
  EXPECT_FALSE(SlideTile(2, 1, 0, 1));
  ASSERT_TRUE(SlideTile(2, 1, 0, -1));
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  // Completing the level ends guided play, and the single queued move has been used up.
  EXPECT_FALSE(board->guideHintShowing());
  EXPECT_TRUE(board->guideMoves().empty());
}

TEST_F(HintTest, GuideHintOnAMovingLevelRollsTheBallAsTheSolutionSays) {
  Level level = MakeLevel(
      {
          ".   .   .   .   .",
          ".   .   .   .   .",
          ".   .   .   .   .",
          ".   .   .   NLR .",
          "SR  NLR NLR .   GL",
      },
      Level::LevelMode::Moving);
  // In a moving level the solution also says when the ball goes on. Two ball steps bring it to
  // (2,0), where it waits until the straight at (3,1) is slid down into the gap.
  level.moves = std::vector<AMove>{BallStep(), BallStep(), Slide(3, 1, 3, 0)};
  Start(level);
  EXPECT_EQ(board->LevelHintType(), Board::HintType::Guide);
  // A moving level offers only the guide hint, so the path hint's button is hidden.
  EXPECT_FALSE(board->hintButton()->ActiveSelf());
  EXPECT_TRUE(board->guideHintButton()->ActiveSelf());
  // One second falls well inside the normal 5 s countdown, so the hint is taken while the ball is
  // still waiting to start.
  app.RunFor(1);
  board->UseGuideHint();
  // No countdown in guided play: the ball rolls at once and waits on the second straight.
  app.RunFor(3);
  // In free play the ball would need 5 + 2.875 + 5 = 12.875 s to get here. Guided play reaches the
  // tile within 3 s and then pauses the ball until the player's move.
  EXPECT_EQ(board->currentTile(), At(2, 0));
  EXPECT_TRUE(board->ball()->isPauseMove());
  ASSERT_TRUE(SlideTile(3, 1, 0, -1));
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  app.RunFor(2);
  // The level counts as completed with the slide itself, but the ball still has to roll over the
  // last straight before it reports the goal.
  EXPECT_EQ(controller->calls().onBallToGoal, 1);
  EXPECT_EQ(controller->calls().onFailed, 0);
}

TEST_F(HintTest, GuideHintClickedAgainHandsBackFreePlay) {
  Start(HintLevel());
  board->UseGuideHint();
  ASSERT_TRUE(board->guideHintShowing());
  board->OnClickGuideHint();
  EXPECT_FALSE(board->guideHintShowing());
  // Ending guided play does not undo the purchase. Sliding up is not in the solution, so its
  // success shows that the free rules are back.
  EXPECT_TRUE(board->usedGuideHint());
  EXPECT_TRUE(SlideTile(2, 1, 0, 1));
}

TEST_F(HintTest, ReminderJigglesAfterThirtySecondsUnlessAHintWasBought) {
  Corvane::Strategy::ContrastStrategy::Initialize(SystemLanguageEx{});
  if (!Corvane::Strategy::ContrastStrategy::Props::IsUseGuideHint()) {
    GTEST_SKIP() << "the two-button variant is not in force";
  }
  for (bool paid : {false, true}) {
    SCOPED_TRACE(paid ? "paid" : "unpaid");
    Restart(HintLevel());
    // The reminder timer starts with the level, before a hint is bought.
    ASSERT_TRUE(board->HintTimerRunning());
    if (paid) board->UseHint();
    // The two checks lie on either side of the 30 s mark, at 29 s and 31 s. A bought hint does not
    // keep the timer from ending; it only keeps the jiggle from starting.
    app.RunFor(29.0f);
    EXPECT_FALSE(board->JiggleLoopRunning());
    app.RunFor(2.0f);
    EXPECT_EQ(board->JiggleLoopRunning(), !paid);
    EXPECT_FALSE(board->HintTimerRunning());
  }
}

TEST_F(HintTest, JiggleAlternatesAndReturnsTheControlToItsPlace) {
  Start(HintLevel());
  BoardButton* path = board->hintButton();
  BoardButton* guide = board->guideHintButton();
  // Both resting places are read before the first jiggle, as the later comparisons have to be
  // against the undisturbed position.
  float pathX = path->LocalPosition().x;
  float guideX = guide->LocalPosition().x;
  // Left first, then across to the right, then home.
  board->ItemButtonJiggle();
  app.RunFor(0.05f);
  EXPECT_LT(path->LocalPosition().x, pathX);
  app.RunFor(0.075f);
  EXPECT_GT(path->LocalPosition().x, pathX);
  EXPECT_FLOAT_EQ(guide->LocalPosition().x, guideX);
  app.RunFor(0.2f);
  // The button has to come back to exactly where it was, or repeated reminders would make it
  // drift.
  EXPECT_FLOAT_EQ(path->LocalPosition().x, pathX);
  // The turns alternate: the first went to the path hint, this one goes to the guide hint.
  board->ItemButtonJiggle();
  app.RunFor(0.05f);
  EXPECT_LT(guide->LocalPosition().x, guideX);
  app.RunFor(0.2f);
  EXPECT_FLOAT_EQ(guide->LocalPosition().x, guideX);

  // With the guide hint bought, every turn goes to the path hint's control.
  board->UseGuideHint();
  // Leaves guided play but keeps the hint marked as bought, and that mark is what takes its button
  // out of the rotation.
  board->HideGuideHint();
  for (int turn = 0; turn < 2; ++turn) {
    board->ItemButtonJiggle();
    app.RunFor(0.05f);
    EXPECT_LT(path->LocalPosition().x, pathX);
    EXPECT_FLOAT_EQ(guide->LocalPosition().x, guideX);
    // Lets the movement end before the next turn, so that each turn is measured from the resting
    // place.
    app.RunFor(0.2f);
  }
  // Nothing left unpaid: nothing jiggles.
  board->UseHint();
  board->ItemButtonJiggle();
  app.RunFor(0.05f);
  EXPECT_FLOAT_EQ(path->LocalPosition().x, pathX);
}

TEST_F(HintTest, ChallengeGuideHintRestoresScoreAndNextLevelClearsPaidFlags) {
  Level level = HintLevel(Level::LevelMode::Challenge);
  Start(level);
  // Two levels are needed so that NextChallengeLevel has one to go to.
  board->SetChallengeLevels({level, level});
  engine::Decimal start = board->challengeScoreTemp();
  // Stands for points gained during this level. The guide hint restarts it, so the score goes back
  // to the value noted at its beginning and nothing is earned twice.
  board->setChallengeScore(start + engine::Decimal(3));
  board->UseGuideHint();
  EXPECT_EQ(board->challengeScore(), start);
  board->UseHint();
  EXPECT_TRUE(board->usedHint() && board->usedGuideHint());
  // Hints are paid for per level: both marks hold for the current board and are cleared when the
  // run moves on.
  board->NextChallengeLevel();
  EXPECT_FALSE(board->usedHint());
  EXPECT_FALSE(board->usedGuideHint());
}

}  // namespace
}  // namespace tarvex::testing
