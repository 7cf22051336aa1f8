// Challenge runs: the countdown and time bar, the score that accrues while the ball rolls, the
// hand-over from one level to the next, and resurrection after running off the track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StartTimer.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/support/BoardFixture.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// Start, two straights (one with a star) and the goal in column 3, completed by sliding (1,1)
// down: 3 + 6 + 6 + 3 points at full time factor, plus 7.5 for the star.
const std::vector<std::string> kFirst = {
    ".   .   .    .",
    ".   .   .    .",
    ".   NLR .    .",
    "SR  .   NLR* GL",
};
constexpr double kFirstScore = 25.5;

// Plays a run of levels on a real board, with a controller that counts the board's calls. Level
// maps list the top row first, so cell (0, 0) is bottom left and sliding (1, 1) by (0, -1) drops a
// tile into the bottom row.
class BoardChallenge : public BoardTest {
 protected:
  void StartRun(std::vector<Level> levels) {
    // Mode, provider, listener and level list are all in place before LoadLevel, which is handed
    // the first level explicitly; StartScene comes after the load.
    Prefs::setCurrentMode("Challenge");
    app.SceneRoot().Create<BallProvider>();
    board = app.SceneRoot().Create<Board>(kWidth);
    controller = std::make_unique<BoardSimController>(*board);
    board->SetListener(controller.get());
    board->SetChallengeLevels(levels);
    board->LoadLevel(levels.front(), false);
    board->StartScene();
    app.Step(engine::App::kFrameTime);
  }
  ChallengeGameHeader* Header() { return board->ChallengeHeader(); }
  double Score() { return board->challengeScore().ToDouble(); }
  // Runs frames until the ball of the current level has reached the goal.
  float RunToGoal(int goals) {
    float until = app.Time() + 30;
    // The count runs over the whole run, so the second level waits for 2. After 30 s the loop
    // gives up and the checks that follow fail.
    while (controller->calls().onBallToGoal < goals && app.Time() < until) {
      app.Step(engine::App::kFrameTime);
    }
    return app.Time();
  }
};

TEST_F(BoardChallenge, TheFirstMoveEndsTheCountdownAndStartsTheTimeBar) {
  StartRun({MakeLevel(
      {
          ".   .   .   NUD",
          ".   .   .   .",
          ".   NLR .   .",
          "SR  .   NLR GL",
      },
      Mode::Challenge)});
  ASSERT_NE(Header(), nullptr);
  EXPECT_TRUE(board->startTimer()->IsRunning());
  EXPECT_FALSE(Header()->timeProgressBar()->IsStart());
  EXPECT_FLOAT_EQ(Header()->TimeLeft(), 20);
  // This tile is not part of the track: any move ends the countdown, not just a useful one.
  ASSERT_TRUE(SlideTile(3, 3, 0, -1));
  EXPECT_FALSE(board->startTimer()->IsRunning());
  EXPECT_TRUE(Header()->timeProgressBar()->IsStart());
  app.RunFor(2);
  // The bar has run for the 2 s here and about 0.3 s taken by the slide: 20 - 2.3 = 17.7.
  EXPECT_NEAR(Header()->TimeLeft(), 20 - 2.3f, 0.1f);
  EXPECT_EQ(board->GetLevelScore(), Board::LevelScore::Star0);
}

TEST_F(BoardChallenge, RunningOutOfTimeFailsTheRunOnce) {
  StartRun({MakeLevel(
      {
          ".   .   .   NUD",
          ".   .   .   .",
          ".   NLR .   .",
          "SR  .   NLR GL",
      },
      Mode::Challenge)});
  ASSERT_TRUE(SlideTile(3, 3, 0, -1));
  // With the slide's 0.3 s this is about 19.3 of the 20 s. Two more seconds pass the end, and
  // another two show that the failure is not repeated every frame.
  app.RunFor(19);
  EXPECT_EQ(controller->calls().onFailed, 0);
  app.RunFor(2);
  EXPECT_EQ(controller->calls().onFailed, 1);
  app.RunFor(2);
  EXPECT_EQ(controller->calls().onFailed, 1);
}

TEST_F(BoardChallenge, ScoreAccruesAlongTheTrackAndCarriesToTheNextLevel) {
  Level second = MakeLevel(
      {
          ".   .   .   .",
          ".   .   .   .",
          ".   NLR .   .",
          "SR  .   NLR GL",
      },
      Mode::Challenge);
  StartRun({MakeLevel(kFirst, Mode::Challenge), second});
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  EXPECT_EQ(board->GetLevelScore(), Board::LevelScore::Star0) << "no stars in a challenge";
  RunToGoal(1);
  EXPECT_NEAR(Score(), kFirstScore, 0.01);
  // The index moves on as soon as the ball reaches the goal, before the hand-over has played.
  EXPECT_EQ(board->challengeLevelIndex(), 1);
  engine::Decimal shown;
  // Starts at a value no run can give, so an output left unwritten would be noticed.
  int passed = -1;
  ASSERT_TRUE(board->TryGetChallengeScoreAndLevelPassed(shown, passed));
  // The score for display is rounded to one decimal; the board keeps the finer value.
  EXPECT_EQ(shown, engine::Decimal::Round(board->challengeScore(), 1));
  EXPECT_EQ(passed, 1);

  app.RunFor(2);  // the hand-over
  // Tiles can be slid again only after the hand-over, so its end is checked before the next move.
  ASSERT_EQ(controller->calls().resetComplete, 1);
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  RunToGoal(2);
  // The second level has the same track without a star: 3 + 6 + 6 + 3 = 18, added to 25.5 for
  // 43.5.
  EXPECT_NEAR(Score(), kFirstScore + 18, 0.02);
  EXPECT_TRUE(board->IsAllChallengeLevelPassed());
}

TEST_F(BoardChallenge, TheHandOverCarriesTheStartFromTheOldGoal) {
  // The start is at (0, 2) and faces down, while the old goal is at (3, 0), so a start that stayed
  // put or kept the old direction could not pass.
  Level second = MakeLevel(
      {
          ".   .   .   .",
          "SD  .   .   .",
          "NUD NLR .   .",
          "NUR .   NLR GL",
      },
      Mode::Challenge);
  StartRun({MakeLevel(kFirst, Mode::Challenge), second});
  // Read before the ball arrives: when RunToGoal returns, the board already holds the second
  // level's tiles.
  engine::Vec2 oldGoal = board->goalTile()->WorldPosition();
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  float t0 = RunToGoal(1);
  Tile* start = board->startTile();
  ASSERT_NE(start, nullptr);
  // The start belongs to its new cell at once; just its picture still waits at the old goal.
  EXPECT_EQ(start->position(), CellPos(0, 2));
  EXPECT_NEAR(start->WorldPosition().x, oldGoal.x, 0.01f);
  EXPECT_NEAR(start->WorldPosition().y, oldGoal.y, 0.01f);
  EXPECT_EQ(start->p().type, Tile::Type::Goal) << "looks like the old goal at first";
  EXPECT_FALSE(board->startTimer()->ActiveSelf());

  // 0.25 s to turn, 0.5 s more, then the tiles move in within 0.25 + 0.1 x column 3.
  float done = 0.25f + 0.5f + 0.25f + 0.1f * 3;
  while (app.Time() < t0 + done - 0.05f) app.Step(engine::App::kFrameTime);
  // The steps add up to 1.3 s after the goal, so the hand-over must be unfinished at 1.25 s and
  // finished at 1.35 s.
  EXPECT_EQ(controller->calls().resetComplete, 0);
  while (app.Time() < t0 + done + 0.05f) app.Step(engine::App::kFrameTime);
  EXPECT_EQ(controller->calls().resetComplete, 1);
  EXPECT_EQ(start->p().type, Tile::Type::Start);
  // LocalPosition() is where the picture is now, localPosition() where its cell puts it; they
  // agree once the slide in has ended.
  EXPECT_EQ(start->LocalPosition(), start->localPosition());
  EXPECT_FLOAT_EQ(start->LocalScale().x, 1);
  for (const auto& [cell, tile] : board->tiles()) {
    EXPECT_EQ(tile->LocalPosition(), tile->localPosition()) << cell.x << "," << cell.y;
  }
  EXPECT_EQ(board->ball()->TargetTile(), start);
  EXPECT_EQ(board->ball()->OutPath(), Tile::Path::Down);
  EXPECT_TRUE(board->startTimer()->IsRunning());
  EXPECT_TRUE(board->startTimer()->ActiveSelf()) << "the countdown shows again, moving or not";
}

TEST_F(BoardChallenge, ResurrectionReplaysTheLevelFromItsStartScore) {
  Level runsOff = MakeLevel(
      {
          ".   .   .   .",
          ".   .   .   .",
          ".   .   .   .",
          "SR  NLR .   GL",
      },
      Mode::Challenge);
  // The ball rolls on its own here, and the straight leads into the empty cell (2, 0), where it
  // runs off.
  runsOff.moveBall = true;
  StartRun({MakeLevel(kFirst, Mode::Challenge), runsOff});
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  RunToGoal(1);
  // Taken before the second level earns anything; resurrection has to return to exactly this
  // score.
  double levelStart = Score();
  app.RunFor(2);
  board->AcceMove();
  app.RunFor(3);
  ASSERT_EQ(controller->calls().onFailed, 1);
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Playing) << "the controller decides";
  EXPECT_GT(Score(), levelStart);
  // Speed-up is let go before the replay, so that it starts at the ordinary pace with its
  // countdown running.
  board->StopAcceMove();

  board->ResurrectLevel();
  app.Step(engine::App::kFrameTime);
  EXPECT_DOUBLE_EQ(Score(), levelStart);
  EXPECT_EQ(board->currentTile(), board->startTile());
  EXPECT_EQ(board->currentMove(), 0);
  EXPECT_EQ(board->challengeLevelIndex(), 1);
  EXPECT_EQ(board->level().moveBall, true);
  EXPECT_TRUE(board->startTimer()->IsRunning());
}

}  // namespace
}  // namespace tarvex::testing
