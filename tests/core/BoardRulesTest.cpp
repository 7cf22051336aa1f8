// Board rules: which slides and turns are legal, the walk along the track, stars on load, the
// daily step limit, guided play, the accelerate lock and stacked pause requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/BoardFixture.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// Adds only a suite name to BoardTest; board, app and controller are inherited. Maps list the top
// row first, so the last string is y = 0 and x counts from the left. In a cell, "." is empty;
// otherwise the first letter is the kind (S start, G goal, N normal, F fixed) and the letters
// after it are the open sides.
class BoardRules : public BoardTest {};

TEST_F(BoardRules, SlidesOnlyNormalTilesIntoEmptyCellsInsideTheBoard) {
  Start(MakeLevel({
      "NLR .   .   GD",
      "FUD NUD .   NUD",
      ".   .   .   .",
      "SR  NLR NLR NLU",
  }));
  // (dx, dy) is a one-cell step with +y upwards, so {1, 2, 0, -1} asks whether the tile at (1,2)
  // may go down to (1,1).
  struct Case {
    float x, y, dx, dy;
    bool allowed;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 0, 1, false, "start never slides"},
      {3, 3, -1, 0, false, "goal never slides"},
      {0, 2, 0, -1, false, "fixed never slides"},
      {1, 2, 0, -1, true, "into the empty cell below"},
      {1, 2, 0, 1, true, "between two empty cells: up as well"},
      {1, 2, 1, 0, true, "and right"},
      {1, 2, -1, 0, false, "not onto a tile"},
      {0, 3, -1, 0, false, "not off the left edge"},
      {0, 3, 0, 1, false, "not off the top edge"},
      {0, 3, 1, 0, true, "into the empty neighbour"},
      {1, 0, 0, 1, true, "two empty cells side by side: the left one"},
      {2, 0, 0, 1, true, "and the right one"},
      {3, 2, 0, 1, false, "not onto the goal"},
  };
  for (const Case& c : cases) {
    Tile* tile = At(c.x, c.y);
    // A row that names an empty cell has to end the test here, because the next line dereferences
    // the tile.
    ASSERT_NE(tile, nullptr) << c.why;
    EXPECT_EQ(tile->CanMove(CellPos(c.dx, c.dy)), c.allowed) << c.why;
  }
}

TEST_F(BoardRules, ASlideMovesOneTileOneCellAndRekeysTheGrid) {
  Start(MakeLevel({
      ".   .   .",
      "NUD .   .",
      "SR  .   GL",
  }));
  // SlideTile takes a step, while Slide takes the destination cell: (0,1) moved by (1,0) is
  // recorded below as Slide(0, 1, 1, 1).
  ASSERT_TRUE(SlideTile(0, 1, 1, 0));
  EXPECT_EQ(At(0, 1), nullptr);
  // Three views of the slide have to agree: the old cell is free, the new cell finds the tile, and
  // the tile itself holds the new position. A grid that kept the old key would still offer the
  // tile at (0,1).
  ASSERT_NE(At(1, 1), nullptr);
  EXPECT_EQ(At(1, 1)->position(), CellPos(1, 1));
  EXPECT_EQ(board->currentMove(), 1);
  EXPECT_EQ(board->moves().back(), Slide(0, 1, 1, 1));
}

struct TrackCase {
  std::vector<std::string> rows;
  bool complete;
  const char* why;
};

TEST_F(BoardRules, TheWalkFromTheBallReachesTheGoalOnlyThroughAJoinedTrack) {
  // Each track lies in the bottom row, apart from the goal of the "off the board edge" case. There
  // the walk leaves (2,0) to the right, where x = 3 is outside a board three cells wide.
  const TrackCase cases[] = {
      {{".  .     .", ".  .     .", "SR NLR   GL"}, true, "straight into the goal's open side"},
      {{".  .     .", ".  .     .", "SR NLR   GU"}, false, "goal entered from a closed side"},
      {{".  .     .", ".  .     .", "SR NLR   GLUD"}, true, "walk may end on the goal"},
      {{".  .     .", ".  .     .", "SR NLRU  GL"}, false, "three sides: the walk ends there"},
      {{".  .     .", ".  .     .", "SR NLRUD GL"}, false, "four sides: the walk ends there"},
      {{".  .     .", ".  .     .", "SR NLRR  GL"}, true, "a repeated side counts once"},
      {{".  .     .", ".  .     .", "SR N     GL"}, false, "a blank tile"},
      {{".  .     .", ".  .     GD", "SR NLR   NLR"}, false, "off the board edge"},
      {{".  .     .", ".  .     .", "SR .     GL"}, false, "an empty cell"},
  };
  for (const TrackCase& c : cases) {
    Start(MakeLevel(c.rows));
    int collect = -1;
    EXPECT_EQ(board->CheckComplete(collect), c.complete) << c.why;
    // Start runs again for the next row, so this board is destroyed and one frame is stepped
    // before that happens.
    board->Destroy();
    app.Step(engine::App::kFrameTime);
  }
}

TEST_F(BoardRules, ATrackLeadingBackIntoTheStartNeverMatches) {
  // The tiles form a ring: right from (0,0) to (1,0), up to (1,1), left to (0,1), then down to
  // (0,0) again. The walk has to end there and report an incomplete track instead of going round.
  Start(MakeLevel({
      ".   .   GD",
      "NDR NLD .",
      "SR  NLU .",
  }));
  Tile* next = nullptr;
  std::optional<Tile::Path> out;
  // (0,1) leads down into the start tile, which never joins.
  EXPECT_FALSE(board->MatchNextTile(At(0, 1), Tile::Path::Down, next, out));
  int collect = 0;
  EXPECT_FALSE(board->CheckComplete(collect));
}

TEST_F(BoardRules, MatchNextTileReportsTheNextExit) {
  Start(MakeLevel({
      ".  .    .",
      ".  NDL  .",
      "SR NLU  GL",
  }));
  Tile* next = nullptr;
  std::optional<Tile::Path> out;
  // The second argument is the side by which the walk leaves the given tile. next receives the
  // neighbour on that side and out the neighbour's other open side: (1,0) is entered from the left
  // and is open left and up, so out is Up.
  ASSERT_TRUE(board->MatchNextTile(board->startTile(), Tile::Path::Right, next, out));
  EXPECT_EQ(next, At(1, 0));
  EXPECT_EQ(out, Tile::Path::Up);
  // The exit just found feeds the next step: up from (1,0) enters (1,1) from below, and its
  // remaining side is Left.
  ASSERT_TRUE(board->MatchNextTile(At(1, 0), Tile::Path::Up, next, out));
  EXPECT_EQ(out, Tile::Path::Left);
  // With no exit side there is no neighbour to look for, so the match fails.
  EXPECT_FALSE(board->MatchNextTile(At(1, 0), std::nullopt, next, out));
}

TEST_F(BoardRules, OnlyTheFirstThreeStarsInReadingOrderCount) {
  // Reading order is bottom row first, left to right: (1,0), (2,0), (0,1) get stars; (1,2) not.
  Start(MakeLevel({
      ".  NLR*  .",
      "NUD* .   GD",
      "SR  NLR* NLR*",
  }));
  EXPECT_NE(At(1, 0)->star(), nullptr);
  EXPECT_NE(At(2, 0)->star(), nullptr);
  EXPECT_NE(At(0, 1)->star(), nullptr);
  EXPECT_EQ(At(1, 2)->star(), nullptr);
  // The fourth star is also removed from the tile's own properties, so the flag agrees with the
  // missing star object.
  EXPECT_FALSE(At(1, 2)->p().hasStar);
}

TEST_F(BoardRules, TheDailyStepLimitFailsTheLastMoveUnlessItCompletes) {
  struct Case {
    bool lastCompletes;
    Board::LevelStatus status;
    int failed;
  };
  const Case cases[] = {
      {false, Board::LevelStatus::Failed, 1},
      {true, Board::LevelStatus::Completed, 0},
  };
  // Both rows share the first move, which leaves one of the two allowed. Sliding (1,1) down fills
  // the gap at (1,0) and joins start to goal; sliding the spare tile back uses up the limit with
  // the track still open.
  for (const Case& c : cases) {
    // Target 2: the spare tile wanders once, then the second move is either the completing one
    // or another wander.
    Start(MakeLevel(
        {
            ".   .   .   .",
            ".   .   .   NUD",
            ".   NLR .   .",
            "SR  .   NLR GL",
        },
        Mode::Daily, 2));
    ASSERT_TRUE(SlideTile(3, 2, 0, 1));
    EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Playing);
    if (c.lastCompletes) {
      ASSERT_TRUE(SlideTile(1, 1, 0, -1));
    } else {
      ASSERT_TRUE(SlideTile(3, 3, 0, -1));
    }
    // Completion has to be judged before the limit, since the completing slide is also the second
    // of two moves.
    EXPECT_EQ(board->levelStatus(), c.status);
    EXPECT_EQ(controller->calls().onFailed, c.failed);
    EXPECT_EQ(controller->calls().onBallDestroy, c.failed);
    if (c.failed) {
      EXPECT_EQ(board->GetLevelScore(), Board::LevelScore::Failure);
    }
    // A frozen board takes no further slides.
    EXPECT_FALSE(At(0, 0)->CanMove(CellPos(0, 1)));
    board->Destroy();
    // The second row expects zero onFailed and onBallDestroy calls after the first has counted one
    // of each, so the controller may not carry over.
    controller.reset();
    app.Step(engine::App::kFrameTime);
  }
}

TEST_F(BoardRules, GuidedPlayAllowsOnlyTheNextSolutionMove) {
  Level level = MakeLevel({
      ".   .   .",
      "NLR NUD@ .",
      "SR  .   GL",
  });
  // Slide takes cells, so this is (1,1) down to (1,0). The turn comes first because the tile is
  // open up and down and only joins start to goal once it lies left to right.
  level.moves = std::vector<AMove>{Turn(1, 1), Slide(1, 1, 1, 0)};
  Start(level, /*guide=*/true);
  EXPECT_TRUE(board->IsGuideMove());
  // The first move is a turn of (1,1): no slide at all, and no turn of another tile.
  EXPECT_FALSE(At(1, 1)->CanMove(CellPos(0, -1)));
  EXPECT_FALSE(At(0, 1)->CanMove(CellPos(0, -1)));
  EXPECT_TRUE(board->CanRotate(*At(1, 1)));
  EXPECT_FALSE(board->CanRotate(*At(0, 1)));
  TapTile(1, 1);
  // A performed solution move leaves the front of the queue, and the rules then follow the next
  // one: the turn is gone and the slide remains.
  EXPECT_EQ(board->guideMoves().size(), 1u);
  // Now only (1,1) downwards: another direction or tile is refused and nothing is recorded.
  EXPECT_FALSE(SlideTile(1, 1, 1, 0));
  EXPECT_FALSE(SlideTile(0, 1, 0, -1));
  EXPECT_FALSE(board->CanRotate(*At(1, 1)));
  EXPECT_TRUE(SlideTile(1, 1, 0, -1));
  EXPECT_TRUE(board->guideMoves().empty());
  // Undo is never offered while guided.
  EXPECT_FALSE(board->undoButton()->Interactable());
}

TEST_F(BoardRules, AnEmptyGuideQueueLeavesNoLegalMove) {
  Start(MakeLevel({
            ".   .   .",
            "NUD .   .",
            "SR  .   GL",
        }),
        /*guide=*/true);
  // The level carries no solution, so the queue is empty from the start. (1,1) is free and this
  // slide would be legal in free play; guided play refuses it because there is no next move to
  // match.
  EXPECT_FALSE(At(0, 1)->CanMove(CellPos(1, 0)));
  EXPECT_FALSE(board->CanRotate(*At(0, 1)));
}

TEST_F(BoardRules, HoldingAccelerateLocksEveryTile) {
  Start(MakeLevel(
      {
          ".   .    .   .",
          ".   .    .   .",
          ".   NUD@ .   .",
          "SR  NLR  .   GL",
      },
      Mode::Moving));
  // The same slide and turn are asked for during and after the hold, so the refusal comes from the
  // lock and not from the tile or its neighbours.
  board->AcceMove();
  EXPECT_FALSE(At(1, 1)->CanMove(CellPos(1, 0)));
  EXPECT_FALSE(board->CanRotate(*At(1, 1)));
  board->StopAcceMove();
  EXPECT_TRUE(At(1, 1)->CanMove(CellPos(1, 0)));
  EXPECT_TRUE(board->CanRotate(*At(1, 1)));
}

TEST_F(BoardRules, PauseRequestsStack) {
  Start(MakeLevel({
      ".  .   .",
      ".  .   .",
      "SR NLR GL",
  }));
  Ball* ball = board->ball();
  ASSERT_NE(ball, nullptr);
  EXPECT_FALSE(ball->isPauseMove());
  // The ball stays paused while at least one id is held. The held ids run: dialog, then dialog and
  // -10, then -10 alone, still only -10 after the repeated request, and none after a single
  // resume.
  board->Pause(Board::kDialogPauseId);
  board->BallPause(-10);
  board->Resume(Board::kDialogPauseId);
  EXPECT_TRUE(ball->isPauseMove()) << "the challenge failure pause still holds the ball";
  board->BallPause(-10);
  board->BallResume(-10);
  EXPECT_FALSE(ball->isPauseMove()) << "an id is held once however often it is asked for";
}

TEST_F(BoardRules, TurningTheBallsTileTurnsItsWayOut) {
  Start(MakeLevel(
      {
          ".   .     .   .",
          ".   .     .   .",
          ".   .     .   .",
          "SR  NLR@  NLR GL",
      },
      Mode::Moving));
  // The countdown (5 s) and the start tile (2.875 s) put the ball on (1,0).
  app.RunFor(8.5f);
  // At 8.5 s the ball has been on (1,0) for 8.5 - 7.875 = 0.625 s. The checks below mean nothing
  // unless it is there, hence the assertion.
  ASSERT_EQ(board->currentTile(), At(1, 0));
  TapTile(1, 0);
  // A tap turns the tile a quarter clockwise: the exit goes from Right to Down and the entry from
  // Left to Up. Board and ball each report an exit, and the two have to match.
  EXPECT_EQ(board->currentOutPath(), Tile::Path::Down);
  EXPECT_EQ(board->ball()->OutPath(), Tile::Path::Down);
  EXPECT_EQ(board->ball()->InPath(), Tile::Path::Up);
}

}  // namespace
}  // namespace tarvex::testing
