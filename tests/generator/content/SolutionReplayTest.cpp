// Replaying a solution by the board's rules: what solves, what is refused, and whether a rolling
// ball leaves the player enough time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/content/SolutionReplay.h"
#include "generator/content/TextLevel.h"

namespace tarvex::LevelGenerate {
namespace {

using testing::BallStep;
using testing::Slide;
using testing::TextLevel;
using testing::Turn;
using Mode = Level::LevelMode;

// One slide down of (1, 1) closes the bottom row.
const std::vector<std::string> kGap = {
    ".  .   .   .",
    ".  .   .   .",
    ".  NLR .   .",
    "SR .   NLR GL",
};

// x counts from the left and y from the bottom, so the slide takes the tile from (1, 1) into the
// gap at (1, 0). The track is listed from start to goal with both ends included.
TEST(SolutionReplay, OneSlideClosesTheTrack) {
  const auto r = SolutionReplay::Play(TextLevel(kGap, Mode::Classic), {Slide(1, 1, 1, 0)});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.playerMoves, 1);
  const std::vector<CellPos> track = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  EXPECT_EQ(r.track, track);
}

TEST(SolutionReplay, RefusesWhatTheBoardRefuses) {
  struct Case {
    const char* name;
    std::vector<AMove> moves;
    const char* error;  // part of the message
  };
  // Each case plays on a fresh copy of the gap board, so moves do not carry over. In the third
  // case (3, 1) is itself empty, and it is the distance of two cells that is refused.
  const std::vector<Case> cases = {
      {"no moves", {}, "do not complete"},
      {"into an occupied cell", {Slide(2, 0, 3, 0)}, "empty cell"},
      {"two cells at once", {Slide(1, 1, 3, 1)}, "empty cell"},
      {"off the board", {Slide(1, 1, 1, -1)}, "off the board"},
      {"a fixed start tile", {Slide(0, 0, 0, 1)}, "no movable tile"},
      {"a turn of a tile that cannot turn", {Turn(1, 1)}, "cannot turn"},
      {"a ball step outside a moving level", {BallStep()}, "ball cannot step"},
      {"a move after the track is complete", {Slide(1, 1, 1, 0), Slide(2, 0, 2, 1)}, "already"},
  };
  for (const Case& c : cases) {
    const auto r = SolutionReplay::Play(TextLevel(kGap, Mode::Classic), c.moves);
    // In the last case the first slide does close the track, yet the refused move after it makes
    // the whole replay count as not completed.
    EXPECT_FALSE(r.completed) << c.name;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
  }
}

// Start and goal already face each other here. An empty list of moves must give this message and
// not the one for moves that do not complete the track.
TEST(SolutionReplay, ASolvedBoardIsRefused) {
  const auto r = SolutionReplay::Play(TextLevel({"SR GL", ".  ."}, Mode::Classic), {});
  EXPECT_NE(r.error.find("solved before any move"), std::string::npos) << r.error;
}

TEST(SolutionReplay, TurnsAreClockwiseAndCounted) {
  std::vector<std::string> rows = kGap;
  rows[2] = ".  NUDr .   .";
  const Level level = TextLevel(rows, Mode::Rotation);
  // Up/Down turned once clockwise is Right/Left; twice it is back to Up/Down.
  EXPECT_TRUE(SolutionReplay::Play(level, {Turn(1, 1), Slide(1, 1, 1, 0)}).completed);
  // After two turns the tile runs up and down again, so it fills the gap without joining its
  // neighbours.
  EXPECT_FALSE(SolutionReplay::Play(level, {Turn(1, 1), Turn(1, 1), Slide(1, 1, 1, 0)}).completed);
  EXPECT_EQ(SolutionReplay::Play(level, {Turn(1, 1), Slide(1, 1, 1, 0)}).turns, 1);
}

TEST(SolutionReplay, StarsCountOnlyOnTheSolvedTrack) {
  // Three stars are on the board, but the one at (3, 1) lies off the bottom row. The star on the
  // sliding tile counts because the tile ends up on the track.
  std::vector<std::string> rows = kGap;
  rows[2] = ".  NLR* .   NUD*";
  rows[3] = "SR .      NLR* GL";
  const auto r = SolutionReplay::Play(TextLevel(rows, Mode::Star), {Slide(1, 1, 1, 0)});
  ASSERT_TRUE(r.completed) << r.error;
  EXPECT_EQ(r.starsOnTrack, 2);
}

TEST(SolutionReplay, MovingBallStepsSplitTheMovesIntoStretches) {
  // The ball rolls right along the bottom row; the gap at (2, 0) is filled from above while the
  // ball is on (1, 0).
  const Level level = TextLevel(
      {
          ".  .   .   .",
          ".  .   .   .",
          ".  .   NLR .",
          "SR NLR .   GL",
      },
      Mode::Moving);
  const auto r = SolutionReplay::Play(level, {BallStep(), Slide(2, 1, 2, 0)});
  ASSERT_TRUE(r.completed) << r.error;
  // Each ball step closes a stretch: no player move comes before the step, and one slide after it.
  EXPECT_EQ(r.stretchMoves, (std::vector<int>{0, 1}));
  // The first stretch is the time on the start tile, which has one side, plus the countdown before
  // the ball sets off. The next is the time on (1, 0), a tile with two sides.
  EXPECT_DOUBLE_EQ(r.stretchSeconds[0],
                   SolutionReplay::kCountdownSeconds + SolutionReplay::kOneSidedSeconds);
  EXPECT_DOUBLE_EQ(r.stretchSeconds[1], SolutionReplay::kTwoSidedSeconds);
  // Stepping onto the gap runs the ball off the track.
  EXPECT_FALSE(SolutionReplay::Play(level, {BallStep(), BallStep()}).completed);
}

TEST(SolutionReplay, RealTimeNeedsOneSecondPerMove) {
  struct Case {
    std::vector<int> moves;
    std::vector<double> seconds;
    bool late;
  };
  // Seven moves fit into 7.875 seconds and eight do not, while five moves in exactly 5 seconds
  // still pass. In the third case the unused first stretch does not help: six moves in 5 seconds
  // are late, so time is not carried over.
  const std::vector<Case> cases = {
      {{7, 5, 5}, {7.875, 5, 5}, false},
      {{8}, {7.875}, true},
      {{0, 6}, {7.875, 5}, true},
      {{2, 3}, {7.875, 2.875}, true},
  };
  for (const Case& c : cases) {
    // The result is filled in by hand, since the time check needs just these two lists. They must
    // have the same length, one entry for each stretch.
    SolutionReplay::Result r;
    r.stretchMoves = c.moves;
    r.stretchSeconds = c.seconds;
    EXPECT_EQ(SolutionReplay::RealTimeProblem(r).has_value(), c.late) << c.moves.back();
  }
}

}  // namespace
}  // namespace tarvex::LevelGenerate
