// The board's rules as values: slides, turns, ball steps and the track walk on a plain
// BoardState, with no app, store, ball or clock.
#include <gtest/gtest.h>

#include "core/level/BoardRules.h"
#include "core/level/BoardState.h"
#include "generator/content/TextLevel.h"

namespace tarvex {
namespace {

using LevelGenerate::testing::BallStep;
using LevelGenerate::testing::Slide;
using LevelGenerate::testing::TextLevel;
using LevelGenerate::testing::Turn;
using Mode = Level::LevelMode;
using Path = TileDefs::Path;
using Status = BoardDefs::LevelStatus;

// Builds BoardState values from text pictures and calls the rule functions on them directly, so
// each result can be checked at once with no frames to step. Play is the entry for a player's move
// and returns false when it refuses one; Turn, Slide and StepBall are also called alone to change
// one thing at a time. Coordinates are x and y with y counted up from the bottom row, and this
// helper turns them into the cell index that the ball, start, goal and walks use.
int Cell(const BoardState& s, int x, int y) { return s.CellOf(CellPos(x, y)); }

TEST(PureRules, ASlideIntoTheGapCompletesTheTrackAndTheWalkSaysWhere) {
  BoardState s = BoardState::FromLevel(TextLevel(
      {
          ".  NLR* .",
          "SR .    GL",
          ".  .    .",
      },
      Mode::Star));
  BoardRules::Walk before = BoardRules::WalkFromBall(s);
  EXPECT_FALSE(before.complete);
  EXPECT_EQ(before.last, s.start) << "nothing joins the start's right side yet";
  EXPECT_EQ(before.exit, Path::Right);

  EXPECT_FALSE(BoardRules::CanSlide(s, CellPos(1, 2), CellPos(1, 0))) << "one cell, not two";
  EXPECT_FALSE(BoardRules::CanSlide(s, CellPos(0, 1), CellPos(0, 0))) << "the start stays";
  ASSERT_TRUE(BoardRules::Play(s, Slide(1, 2, 1, 1)));
  EXPECT_EQ(s.moves, 1);
  EXPECT_EQ(s.status, Status::Completed);
  BoardRules::Walk walk = BoardRules::WalkFromBall(s);
  EXPECT_TRUE(walk.complete);
  EXPECT_EQ(walk.stars, 1);
  // The walk lists the cells after the start, so a finished three-cell track gives two entries,
  // ending with the goal.
  EXPECT_EQ(walk.cells, (std::vector<int>{Cell(s, 1, 1), s.goal}));
  EXPECT_EQ(walk.last, s.goal);
  EXPECT_FALSE(walk.exit) << "the goal's one side faces back";
  // The cell below is empty and one step away, so only the Completed status can be the reason for
  // this refusal.
  EXPECT_FALSE(BoardRules::Play(s, Slide(1, 1, 1, 0))) << "a finished level takes no move";
}

TEST(PureRules, ACopyIsAnUndo) {
  const BoardState start = BoardState::FromLevel(TextLevel({"NUDr GL", "SR   ."}, Mode::Rotation));
  BoardState s = start;
  ASSERT_TRUE(BoardRules::Play(s, Turn(0, 1)));
  // Vector equality depends on order. The sides come back in one fixed order whichever way the
  // tile turned, so an upright straight reads Up, Down and a flat one Left, Right.
  EXPECT_EQ(s.At(Cell(s, 0, 1)).paths, (std::vector<Path>{Path::Left, Path::Right}));
  EXPECT_NE(s, start);
  // Turning the other way restores the tile's sides, and only those are compared; the move that
  // Play counted is not looked at.
  BoardRules::Turn(s, Cell(s, 0, 1), false);
  EXPECT_EQ(s.At(Cell(s, 0, 1)).paths, (std::vector<Path>{Path::Up, Path::Down}));
  EXPECT_FALSE(BoardRules::CanTurn(s, CellPos(0, 0))) << "only a turnable normal tile turns";
}

TEST(PureRules, TheBallRidesItsTileAndItsWayOutTurnsWithIt) {
  BoardState s = BoardState::FromLevel(TextLevel(
      {
          ".    .    .",
          "SR   NLDr .",
          ".    .    GU",
      },
      Mode::Moving));
  ASSERT_TRUE(BoardRules::StepBall(s));
  EXPECT_EQ(s.ball, Cell(s, 1, 1));
  EXPECT_EQ(s.ballOut, Path::Down);
  EXPECT_EQ(s.BallEntry(), Path::Left);
  BoardRules::Turn(s, s.ball, true);
  EXPECT_EQ(s.ballOut, Path::Left) << "Down turns clockwise to Left";
  BoardRules::Turn(s, s.ball, false);
  // The tile is first turned back so that its way out is Down again. Sliding it to y = 0 carries
  // the ball along and leaves that exit pointing off the board.
  BoardRules::Slide(s, s.ball, Cell(s, 1, 0));
  EXPECT_EQ(s.ball, Cell(s, 1, 0));
  EXPECT_FALSE(BoardRules::StepBall(s)) << "below is the board's edge";
  EXPECT_EQ(s.ball, Cell(s, 1, 0));
}

TEST(PureRules, OnlyTheFirstThreeStarsInReadingOrderCount) {
  // Reading order starts at the bottom row.
  const BoardState s = BoardState::FromLevel(TextLevel(
      {
          "NUD* NUD* .",
          "NUD* NUD* .",
          "SR   .    GL",
      },
      Mode::Star));
  // Four tiles are drawn with stars. Counting from the bottom, (0,1), (1,1) and (0,2) keep theirs,
  // and (1,2), the fourth, loses it.
  EXPECT_TRUE(s.At(Cell(s, 0, 1)).hasStar);
  EXPECT_TRUE(s.At(Cell(s, 1, 1)).hasStar);
  EXPECT_TRUE(s.At(Cell(s, 0, 2)).hasStar);
  EXPECT_FALSE(s.At(Cell(s, 1, 2)).hasStar);
}

TEST(PureRules, StarsForAFinishedLevel) {
  struct Case {
    Mode mode;
    int target, made, collected, stars;
  };
  // Classic compares moves with the target: on target gives 3, one over gives 2, two over gives 1.
  // Star and Daily return the collected stars instead, so 9 moves against a target of 4 still give
  // 2.
  const Case cases[] = {
      {Mode::Classic, 4, 4, 0, 3}, {Mode::Classic, 4, 5, 0, 2}, {Mode::Classic, 3, 4, 0, 2},
      {Mode::Classic, 3, 5, 0, 1}, {Mode::Star, 4, 9, 2, 2},    {Mode::Daily, 4, 4, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardRules::StarCount(c.mode, c.target, c.made, c.collected), c.stars)
        << Level::ModeName(c.mode) << " " << c.made << "/" << c.target;
  }
}

TEST(PureRules, ABallStepIsNotAPlayerMove) {
  BoardState s =
      BoardState::FromLevel(TextLevel({"SR NLR GL", ".  .   .", ".  .   ."}, Mode::Moving));
  // The straight beside the start joins it, so the ball has somewhere to go; Play still refuses,
  // and the move count stays untouched.
  EXPECT_FALSE(BoardRules::Play(s, BallStep()));
  EXPECT_EQ(s.moves, 0);
}

#ifdef TARVEX_VALIDATE_STATE
// The sanitizer build checks the state after every move; a broken one stops it loudly.
TEST(PureRulesDeathTest, ABrokenStateStopsTheCheckingBuild) {
  BoardState s =
      BoardState::FromLevel(TextLevel({".  .  .", "SR .  GL", ".  .  ."}, Mode::Classic));
  // The fresh state has to pass first, so that the death below can only come from putting the ball
  // on the empty middle cell.
  s.Validate();
  s.ball = Cell(s, 1, 1);
  EXPECT_DEATH(s.Validate(), "the ball is off its tile");
}
#endif

}  // namespace
}  // namespace tarvex
