// The play loop: the ball's timings on moving levels, completion while the ball is crossing a
// tile, guided ball steps, running off the track, and what a finished play scores and stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BoardSim.h"
#include "core/GuideMove.h"
#include "core/support/BoardFixture.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;
using nlohmann::json;

// One frame of slack on either side of an expected moment.
constexpr float kFrameSlack = 1.5f * engine::App::kFrameTime;

class BoardPlay : public BoardTest {
 protected:
  // Game time at which the ball moves on from the tile it is on now.
  float NextTileTime(float limit = 30) {
    Tile* now = board->currentTile();
    float until = app.Time() + limit;
    while (board->currentTile() == now && app.Time() < until) app.Step(engine::App::kFrameTime);
    return app.Time();
  }
};

const std::vector<std::string> kMovingStraight = {
    ".   .   .   .",
    ".   .   .   .",
    ".   .   .   .",
    "SR  NLR NLR GL",
};

TEST_F(BoardPlay, MovingLevelBallTimings) {
  struct Case {
    bool accelerate;
    float firstEntry;  // when the ball enters the first straight
    float straight;    // one straight tile
  };
  const Case cases[] = {
      {false, 5 + 2.875f, 5},
      // Holding accelerate ends the countdown at once.
      {true, 0.2875f, 0.5f},
  };
  for (const Case& c : cases) {
    Start(MakeLevel(kMovingStraight, Mode::Moving));
    // The countdown began with the load, a frame ago; accelerate starts the ball now.
    float start = c.accelerate ? app.Time() : app.Time() - engine::App::kFrameTime;
    if (c.accelerate) board->AcceMove();
    float entered = NextTileTime();
    EXPECT_NEAR(entered - start, c.firstEntry, kFrameSlack) << "accelerate " << c.accelerate;
    float next = NextTileTime();
    EXPECT_NEAR(next - entered, c.straight, kFrameSlack) << "accelerate " << c.accelerate;
    board->Destroy();
    controller.reset();
    app.Step(engine::App::kFrameTime);
  }
}

TEST_F(BoardPlay, TheCountdownHoldsTheBallOfAMovingLevel) {
  Start(MakeLevel(kMovingStraight, Mode::Moving));
  EXPECT_TRUE(board->ballPauseSet().count(Board::kBoardPauseId));
  app.RunFor(4.9f);
  EXPECT_TRUE(board->ball()->isPauseMove());
  app.RunFor(0.2f);
  EXPECT_FALSE(board->ball()->isPauseMove());
  EXPECT_TRUE(board->ballPauseSet().empty());
}

TEST_F(BoardPlay, CompletingDuringACrossingFinishesAtNormalSpeed) {
  Start(MakeLevel(
      {
          ".   .   .   .",
          ".   .   .   .",
          ".   .   NLR .",
          "SR  NLR .   GL",
      },
      Mode::Moving));
  app.RunFor(8.5f);  // the ball is part way across (1,0)
  ASSERT_EQ(board->currentTile(), At(1, 0));
  ASSERT_TRUE(SlideTile(2, 1, 0, -1));
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  EXPECT_EQ(controller->calls().onComplete, 1);
  EXPECT_EQ(board->ball()->TypeMove(), Ball::MoveType::Normal);
  // Normal motion crosses a straight in 0.2 s; the rest of the way is well under a second.
  app.RunFor(1.0f);
  EXPECT_EQ(controller->calls().onBallToGoal, 1);
  EXPECT_EQ(board->currentTile(), board->goalTile());
}

TEST_F(BoardPlay, AClosedLoopThroughTheBallsTileNeverCompletes) {
  // The ball's tile is carried up into a ring of six tiles that leads back into it.
  Start(MakeLevel(
      {
          "NRD NLR NDL .",
          "NUR .   NLU .",
          ".   .   .   .",
          "SR  NLR .   GL",
      },
      Mode::Moving));
  app.RunFor(8.5f);
  ASSERT_EQ(board->currentTile(), At(1, 0));
  Tile* ballTile = board->currentTile();
  ASSERT_TRUE(SlideTile(1, 0, 0, 1));
  ASSERT_TRUE(SlideTile(1, 1, 0, 1));
  ASSERT_EQ(At(1, 2), ballTile);
  int collect = 0;
  EXPECT_FALSE(board->CheckComplete(collect));
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Playing);
}

TEST_F(BoardPlay, RunningOffTheTrackFailsAndLosesTheBall) {
  Start(MakeLevel(
      {
          ".   .   .   .",
          ".   .   .   .",
          ".   .   .   .",
          "SR  NLR .   GL",
      },
      Mode::Moving));
  board->AcceMove();
  app.RunFor(2);
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Failed);
  EXPECT_EQ(board->GetLevelScore(), Board::LevelScore::Failure);
  EXPECT_EQ(controller->calls().onFailed, 1);
  EXPECT_EQ(controller->calls().onBallDestroy, 1);
}

TEST_F(BoardPlay, GuideBallStepsLetTheBallRunAsFarAsTheSolutionSays) {
  // Two ball steps: the countdown's end releases the ball over the start tile, entering the
  // first straight spends the second, and entering the second straight holds it.
  Level level = MakeLevel(
      {
          ".   .   .   .   .",
          ".   .   .   .   .",
          ".   .   .   .   .",
          ".   .   .   NLR .",
          "SR  NLR NLR .   GL",
      },
      Mode::Moving);
  level.moves = std::vector<AMove>{BallStep(), BallStep(), Slide(3, 1, 3, 0)};
  Start(level, /*guide=*/true);
  app.RunFor(3);
  EXPECT_EQ(board->currentTile(), At(2, 0));
  EXPECT_TRUE(board->ball()->isPauseMove());
  EXPECT_EQ(board->ball()->TypeAccelerate(), Ball::AccelerateType::Normal);
  app.RunFor(10);
  EXPECT_EQ(board->currentTile(), At(2, 0)) << "held until the shown move is made";
  ASSERT_TRUE(SlideTile(3, 1, 0, -1));
  EXPECT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  app.RunFor(2);
  EXPECT_EQ(controller->calls().onBallToGoal, 1);
}

TEST_F(BoardPlay, TheGuideHandPointsAtTheNextMoveAndMovesOnWithIt) {
  Level level = MakeLevel({
      ".   .   .   .",
      ".   .   .   NUD",
      ".   NLR .   .",
      "SR  .   NLR GL",
  });
  level.moves = std::vector<AMove>{Slide(3, 2, 3, 3), Slide(1, 1, 1, 0)};
  Start(level, /*guide=*/true);
  auto* first = board->GuideLayer()->Create<GuideMove>(true);
  app.RunFor(0.5f);
  ASSERT_EQ(GuideMove::Instance(), first);
  ASSERT_TRUE(first->HandPlaced());
  EXPECT_FLOAT_EQ(first->Alpha(), 1);
  auto near = [](engine::Vec2 a, engine::Vec2 b) { return engine::Distance(a, b) < 0.01f; };
  EXPECT_TRUE(near(first->dotLineBox()->WorldPosition(),
                   At(3, 2)->WorldPosition() + engine::Vec2{0, At(3, 2)->width()}));

  ASSERT_TRUE(SlideTile(3, 2, 0, 1));
  GuideMove* second = GuideMove::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  app.RunFor(0.5f);
  EXPECT_TRUE(second->HandPlaced());
  EXPECT_TRUE(near(second->dotLineBox()->WorldPosition(),
                   At(1, 1)->WorldPosition() + engine::Vec2{0, -At(1, 1)->width()}));
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  app.RunFor(0.5f);
  EXPECT_FALSE(GuideMove::Instance()->ActiveSelf()) << "hidden once the level is complete";
}

// ---- scoring and stored progress, through the sim ----

json RunSim(const Level& level, const json& script, const std::filesystem::path& dir) {
  BoardSim::Options options;
  options.levels = {level};
  options.script = script;
  options.dataDir = dir;
  std::vector<std::string> lines = BoardSim::Run(options);
  return json::parse(lines.back());
}

// A spare tile to wander with, and one slide of (1,1) down that completes the track.
const std::vector<std::string> kParLevel = {
    ".   .   .   .",
    ".   .   .   NUD",
    ".   NLR .   .",
    "SR  .   NLR GL",
};

json Wander(int moves) {
  json script = json::array();
  for (int i = 0; i < moves; ++i) {
    script.push_back({{"slide", {3, i % 2 == 0 ? 2 : 3}}, {"dir", i % 2 == 0 ? "Up" : "Down"}});
  }
  script.push_back({{"slide", {1, 1}}, {"dir", "Down"}});
  return script;
}

TEST(BoardScore, StarsByMovesAgainstParAndTheStoredBest) {
  StoreDir dir;
  engine::PrefsStore::OpenDefault(std::nullopt);
  struct Case {
    int moves;
    int stars;
    int storedBest;
    int storedStars;
  };
  // Par 10, played three times on the same save.
  const Case cases[] = {
      {13, 2, 13, 2},  // 10/13 = 0.77
      {14, 1, 13, 2},  // 10/14 = 0.71: neither the best moves nor the best stars get worse
      {10, 3, 10, 3},
  };
  Level level = MakeLevel(kParLevel, Mode::Classic, 10);
  for (const Case& c : cases) {
    json final = RunSim(level, Wander(c.moves - 1), dir.path());
    EXPECT_EQ(final["levelScore"], c.stars) << c.moves << " moves";
    EXPECT_EQ(final["storedCurrentNumStar"], c.stars) << c.moves << " moves";
    EXPECT_EQ(final["storedBestMove"], c.storedBest) << c.moves << " moves";
    EXPECT_EQ(final["storedNumStar"], c.storedStars) << c.moves << " moves";
    EXPECT_EQ(final["ballAtGoal"], true);
  }
}

TEST(BoardScore, UndoneMovesDoNotCount) {
  StoreDir dir;
  engine::PrefsStore::OpenDefault(std::nullopt);
  json script = Wander(3);
  json undo = json::object({{"undo", true}});
  script.insert(script.end() - 1, undo);
  script.insert(script.end() - 1, undo);
  json final = RunSim(MakeLevel(kParLevel, Mode::Classic, 2), script, dir.path());
  EXPECT_EQ(final["currentMove"], 2);
  EXPECT_EQ(final["levelScore"], 3);
  EXPECT_EQ(final["storedBestMove"], 2);
}

TEST(BoardScore, StarModeCountsOnlyStarsBeyondTheStoredBest) {
  StoreDir dir;
  Prefs::setCurrentMode("Star");
  Prefs::SetNumStar(0, 0, 1);
  engine::PrefsStore::Default().Save();
  engine::PrefsStore::OpenDefault(std::nullopt);
  Level level = MakeLevel(
      {
          ".   .    .    .",
          ".   .    .    .",
          ".   NLR* .    .",
          "SR  .    NLR* GL",
      },
      Mode::Star);
  // Stars alone score a star level: the target in its record is no par in play.
  level.targetMove = 1;
  json final = RunSim(level, json::array({{{"slide", {1, 1}}, {"dir", "Down"}}}), dir.path());
  EXPECT_EQ(final["levelScore"], 2);
  EXPECT_EQ(final["targetMove"], 0);
  EXPECT_EQ(final["currentStarCollected"], 2);
  EXPECT_EQ(final["starCollected"], 2) << "the first star was already the player's";
  EXPECT_EQ(final["storedCurrentNumStar"], 2);
  EXPECT_EQ(final["storedNumStar"], 2);
}

TEST_F(BoardPlay, StarsFlyToTheHeaderOnlyBeyondWhatThePlayerOwns) {
  Prefs::setCurrentMode("Star");
  Prefs::SetNumStar(0, 0, 1);
  Start(MakeLevel(
      {
          ".   .    .    .",
          ".   .    .    .",
          ".   NLR* .    .",
          "SR  .    NLR* GL",
      },
      Mode::Star));
  std::vector<engine::Node*> slots = board->GameHeader()->StarTransforms();
  ASSERT_EQ(slots.size(), 3u);
  auto shown = [&](int i) {
    engine::Node* star = slots[static_cast<std::size_t>(i)]->Find("Star");
    return star && star->ActiveSelf();
  };
  EXPECT_TRUE(shown(0)) << "the owned star shows from the start";
  EXPECT_FALSE(shown(1));
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  EXPECT_EQ(board->GetLevelScore(), Board::LevelScore::Star2);
  app.RunFor(0.6f);  // both stars passed; the second is on its way
  EXPECT_EQ(board->FlyingStarCount(), 1u);
  app.RunFor(1.0f);
  EXPECT_EQ(board->FlyingStarCount(), 0u);
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(2));
  EXPECT_EQ(Prefs::GetNumStar(0, 0), 2);
}

}  // namespace
}  // namespace tarvex::testing
