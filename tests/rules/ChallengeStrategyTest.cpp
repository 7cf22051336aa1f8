// Challenge run rules: the chain drawn from the pool, time limits along the chain, the score that
// accrues while the ball rolls, the day's and all-time best scores and their rewards.
#include "rules/ChallengeStrategy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/level/DataSerialize.h"
#include "core/level/LevelData.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "rules/CurrencyController.h"
#include "rules/DayRulesFixture.h"
#include "rules/TimeStrategy.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using engine::DateTime;
using engine::Decimal;
using LevelStatusAnalytics::LevelStatus;
using Manage::DataManager;
using P = TileDefs::Path;
using Move = BallDefs::MoveType;
using Acce = BallDefs::AccelerateType;
using Status = ChallengeStrategy::AllLevelPassedStatus;
using Item = CurrencyController::Item;

Decimal D(const char* text) { return *Decimal::Parse(text); }

class ChallengeStrategyTest : public tarvex::testing::DayRulesFixture<ChallengeStrategy> {
 protected:
  const DateTime day1{2025, 3, 17, 9, 30, 0, 0, 60};
  const DateTime day2{2025, 3, 18, 8, 0, 0, 0, 60};
};

// ---- before Initialize ----

TEST_F(ChallengeStrategyTest, EverythingStoredIsNeutralBeforeInitialize) {
  EXPECT_TRUE(ChallengeStrategy::GetChallengeLevels().empty());
  // The score formula reads nothing stored, so level tools can score a run without the rules.
  EXPECT_EQ(
      ChallengeStrategy::CalculateScore(Move::Normal, Acce::Normal, {P::Left, P::Right}, 1, 0, 20),
      Decimal(6));
  EXPECT_EQ(ChallengeStrategy::CalculateStarScore(), Decimal::FromParts(75, 1));
  EXPECT_FALSE(ChallengeStrategy::UpdateScore(500));
  EXPECT_FALSE(ChallengeStrategy::AllLevelPass());
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::None);
  auto [need, recent, best, allTime] = ChallengeStrategy::GetScores();
  EXPECT_EQ(need, Decimal(0));
  EXPECT_EQ(recent, Decimal(0));
  EXPECT_EQ(best, Decimal(0));
  EXPECT_EQ(allTime, Decimal(0));

  int balance = CurrencyController::GetBalance();
  ChallengeStrategy::Reward();
  EXPECT_EQ(CurrencyController::GetBalance(), balance);
  EXPECT_EQ(CurrencyController::ItemCount(Item::Hint), 0);
  EXPECT_FALSE(Store().HasKey(DataManager::kChallengeInfo));
}

// ---- time limits and score increments ----

TEST(ChallengeStrategyTime, FollowsTheDifficultyBands) {
  struct Case {
    int level;
    float seconds;
  };
  const Case cases[] = {
      {0, 20},
      {1, 20},
      {19, 20},
      // Level4 runs from 25 s at its first level (20) down to 20 s at its last (29).
      {20, 25},
      {25, 25 + (20 - 25) * 5.0f / 9.0f},
      {29, 20},
      {30, 25},
      {69, 25},
      // Level7 goes from 30 s back to 25 s.
      {70, 30},
      {79, 25},
      {80, 30},
      {149, 30},
      // Past every band.
      {150, 30},
      {1000, 30},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ChallengeStrategy::GetChallengeLevelTime(c.level), c.seconds, 1e-4f)
        << "level " << c.level;
  }
}

using ChallengeStrategyScore = ChallengeStrategyTest;

float Score(Move move, Acce acce, std::vector<P> paths, float delta, float time, float total = 20) {
  return ChallengeStrategy::CalculateScore(move, acce, paths, delta, time, total).ToFloat();
}

TEST_F(ChallengeStrategyScore, WholeTilesAtFullTimeFactor) {
  struct Case {
    std::vector<P> paths;
    float points;
  };
  const Case cases[] = {
      {{P::Right}, 3},                                  // start or goal
      {{P::Left, P::Right}, 6},                         // straight
      {{P::Down, P::Up}, 6},    {{P::Left, P::Up}, 9},  // curve
      {{P::Right, P::Down}, 9},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Score(Move::Normal, Acce::Normal, c.paths, 1, 0.5f), c.points);
  }
}

TEST_F(ChallengeStrategyScore, BallFactorOnMovingLevels) {
  std::vector<P> straight{P::Left, P::Right};
  EXPECT_FLOAT_EQ(Score(Move::MovingMode, Acce::Normal, straight, 1, 0), 6 * 0.6f);
  EXPECT_FLOAT_EQ(Score(Move::MovingMode, Acce::Acce, straight, 1, 0), 6 * 0.8f);
  EXPECT_FLOAT_EQ(Score(Move::MovingMode, Acce::Hint, straight, 1, 0), 6 * 0.8f);
  // Speed-ups only matter while the ball is in moving-level motion.
  EXPECT_FLOAT_EQ(Score(Move::Normal, Acce::Acce, straight, 1, 0), 6);
}

TEST_F(ChallengeStrategyScore, TimeFactorFallsWithTimeUsed) {
  std::vector<P> straight{P::Left, P::Right};
  auto factor = [&](float time) {
    return Score(Move::Normal, Acce::Normal, straight, 1, time) / 6;
  };
  EXPECT_NEAR(factor(1), 1, 1e-6);
  EXPECT_NEAR(factor(10), std::pow(10.0f, -0.25f), 1e-5);
  EXPECT_NEAR(factor(10.001f), 0.56f, 1e-3);
  EXPECT_NEAR(factor(20), 0.3f, 1e-6);
  EXPECT_NEAR(factor(15), 0.43f, 1e-5);
  // Past the limit the interpolation stays at its end.
  EXPECT_NEAR(factor(40), 0.3f, 1e-6);
}

TEST_F(ChallengeStrategyScore, PartOfATileAndStars) {
  EXPECT_FLOAT_EQ(Score(Move::Normal, Acce::Normal, {P::Left, P::Up}, 0.25f, 0), 9 * 0.25f);
  EXPECT_EQ(ChallengeStrategy::CalculateStarScore(), Decimal::FromParts(75, 1));
}

// ---- the day's scores and rewards ----

class ChallengeRunScores : public ChallengeStrategyTest {
 protected:
  void SetUp() override {
    ChallengeStrategyTest::SetUp();
    ChallengeStrategy::Initialize();
  }
};

TEST_F(ChallengeRunScores, RunScoresRaiseTheThresholdOnlyWhenReached) {
  struct Case {
    const char* score;
    bool reward;
    const char* need;
    const char* recent;
    const char* best;
  };
  const Case cases[] = {
      {"250.04", true, "300", "250.0", "250.0"},  // first past 200: next multiple of 100 above
      {"260", false, "300", "260", "260"},        // a better day's best, still short of 300
      {"120", false, "300", "120", "260"},        // a worse run only changes the recent score
      {"300", true, "400", "300", "300"},         // exactly the threshold counts
      {"651.25", true, "700", "651.2", "651.2"},  // halves round to the even digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(ChallengeStrategy::UpdateScore(D(c.score)), c.reward);
    auto [need, recent, best, allTime] = ChallengeStrategy::GetScores();
    EXPECT_EQ(need, D(c.need));
    EXPECT_EQ(recent, D(c.recent));
    EXPECT_EQ(best, D(c.best));
    EXPECT_EQ(allTime, D(c.best));
  }
}

TEST_F(ChallengeRunScores, RecentScoreIsRoundedToOnePlace) {
  EXPECT_FALSE(ChallengeStrategy::UpdateScore(D("99.96")));
  EXPECT_EQ(ChallengeStrategy::GetScores().recentScore.ToString(), "100.0");
  EXPECT_EQ(ChallengeStrategy::GetScores().allTimeBest, Decimal(100));
}

TEST_F(ChallengeStrategyTest, AllLevelsRewardIsPaidOnceADay) {
  Start(day1);
  const int balance = CurrencyController::GetBalance();
  EXPECT_EQ(ChallengeStrategy::GetChallengeRewardCount(true), std::make_pair(50, 0));
  EXPECT_EQ(ChallengeStrategy::GetChallengeRewardCount(false), std::make_pair(0, 1));

  ASSERT_TRUE(ChallengeStrategy::AllLevelPass());
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Passed);
  ChallengeStrategy::Reward();
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Collected);
  EXPECT_EQ(CurrencyController::GetBalance(), balance + 50);
  EXPECT_EQ(CurrencyController::ItemCount(Item::Hint), 0);

  // A second pass the same day earns only the item reward of a good score.
  EXPECT_FALSE(ChallengeStrategy::AllLevelPass());
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Collected);
  ChallengeStrategy::Reward();
  EXPECT_EQ(CurrencyController::GetBalance(), balance + 50);
  EXPECT_EQ(CurrencyController::ItemCount(Item::Hint), 1);
  EXPECT_FALSE(CurrencyController::IsItemFree(Item::Hint));
}

TEST_F(ChallengeStrategyTest, PaidRewardSurvivesAProcessThatNeverPaused) {
  Start(day1);
  ASSERT_TRUE(ChallengeStrategy::AllLevelPass());
  ChallengeStrategy::Reward();
  const int balance = CurrencyController::GetBalance();

  Restart(day1, /*pause=*/false);
  EXPECT_EQ(CurrencyController::GetBalance(), balance);
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Collected);
  EXPECT_FALSE(ChallengeStrategy::AllLevelPass());
}

TEST_F(ChallengeStrategyTest, NewDayStartsAFreshDayRecordAndKeepsTheAllTimeBest) {
  Start(day1);
  ASSERT_TRUE(ChallengeStrategy::UpdateScore(D("432.1")));
  ASSERT_TRUE(ChallengeStrategy::AllLevelPass());
  ChallengeStrategy::Reward();

  TimeStrategy::UpdateTime(day2);
  auto [need, recent, best, allTime] = ChallengeStrategy::GetScores();
  EXPECT_EQ(need, Decimal(200));
  EXPECT_EQ(recent, Decimal(0));
  EXPECT_EQ(best, Decimal(0));
  EXPECT_EQ(allTime, D("432.1"));
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::None);
  EXPECT_TRUE(ChallengeStrategy::AllLevelPass());

  auto stored = DataManager::LoadChallengeInfo<ChallengeInfo>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dailyInfo.time, day2);
  EXPECT_EQ(stored->bestScore, D("432.1"));
}

TEST_F(ChallengeStrategyTest, AClockSetBackAndForthNeitherPaysTwiceNorForgetsTheBest) {
  Start(day2);
  ASSERT_TRUE(ChallengeStrategy::UpdateScore(D("432.1")));
  ASSERT_TRUE(ChallengeStrategy::AllLevelPass());
  ChallengeStrategy::Reward();
  const int balance = CurrencyController::GetBalance();

  TimeStrategy::UpdateTime(day1);
  TimeStrategy::UpdateTime(day2);
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Collected);
  EXPECT_FALSE(ChallengeStrategy::AllLevelPass());
  EXPECT_EQ(ChallengeStrategy::GetScores().bestScore, D("432.1"));
  Restart(day2);
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Collected);
  EXPECT_EQ(CurrencyController::GetBalance(), balance);
}

TEST_F(ChallengeStrategyTest, RecordRoundTripsThroughTheStore) {
  Start(day1);
  ASSERT_TRUE(ChallengeStrategy::UpdateScore(D("250.04")));
  ASSERT_FALSE(ChallengeStrategy::UpdateScore(D("180.5")));
  ASSERT_TRUE(ChallengeStrategy::AllLevelPass());
  const auto before = ChallengeStrategy::GetScores();

  Restart(day1);
  const auto after = ChallengeStrategy::GetScores();
  EXPECT_EQ(after.rewardNeedScore, before.rewardNeedScore);
  EXPECT_EQ(after.recentScore, D("180.5"));
  EXPECT_EQ(after.bestScore, before.bestScore);
  EXPECT_EQ(after.allTimeBest, before.allTimeBest);
  EXPECT_EQ(ChallengeStrategy::GetLevelPassedStatus(), Status::Passed);

  // The stored form: decimals as numbers, the status as its integer.
  std::string text = Store().GetString(DataManager::kChallengeInfo, "");
  EXPECT_NE(text.find("\"allLevelPassedStatus\":1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"rewardNeedScore\":300"), std::string::npos) << text;
}

// ---- chain selection ----

// Boards of `size` whose only special cells are the start and the goal.
LevelData BoardWith(int size, int start, int goal) {
  LevelData level;
  level.mode = Level::LevelMode::Challenge;
  level.size = size;
  level.maps.emplace(size * size, TileP{TileDefs::Type::Normal, std::vector<P>{}, false, false});
  (*level.maps)[start] = TileP{TileDefs::Type::Start, std::vector<P>{P::Up}, false, false};
  (*level.maps)[goal] = TileP{TileDefs::Type::Goal, std::vector<P>{P::Down}, false, false};
  return level;
}

class ChallengeChainTest : public ChallengeStrategyTest {
 protected:
  // Pool level `index` of difficulty `difficulty`, told apart by its target.
  void WritePoolLevel(int difficulty, int index, LevelData level, int tag) {
    level.targetMove = tag;
    Level record;
    LevelData::ToLevel(level, record);
    WriteContent("Challenge/World_" + std::to_string(difficulty) + "/Level_" +
                     std::to_string(index) + ".json",
                 DataSerialize::Serialize(record));
  }
};

TEST_F(ChallengeChainTest, RealPoolChainsAreValidAndRepeatable) {
  ChallengeStrategy::Initialize();
  engine::Random::Seed(7);
  std::vector<Level> first = ChallengeStrategy::GetChallengeLevels();
  // The shipped pool has a level of the right size for every pick.
  EXPECT_EQ(first.size(), 150u);
  std::set<std::string> seen;
  int previousSize = 4;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const Level& level = first[i];
    EXPECT_EQ(level.mode, Level::LevelMode::Challenge);
    EXPECT_GE(level.size, previousSize) << "position " << i;
    previousSize = level.size;
    EXPECT_TRUE(seen.insert(DataSerialize::Serialize(level)).second) << "repeated at " << i;
  }

  engine::Random::Seed(7);
  EXPECT_EQ(ChallengeStrategy::GetChallengeLevels(), first);
}

TEST_F(ChallengeChainTest, PicksFollowTheGoalAndSkipSmallerBoards) {
  // World 0: one level (its second pick finds nothing), its goal in the top row.
  WritePoolLevel(0, 0, BoardWith(4, 1, 14), 100);
  // World 1: a start in the top row meets that goal best; a 3x3 board is never allowed after a
  // 4x4 one; the third pick finds nothing left.
  WritePoolLevel(1, 0, BoardWith(4, 2, 5), 201);
  WritePoolLevel(1, 1, BoardWith(3, 7, 0), 202);
  WritePoolLevel(1, 2, BoardWith(4, 13, 1), 203);
  // World 2: a larger board, after which world 3's 4x4 board cannot follow.
  WritePoolLevel(2, 0, BoardWith(5, 0, 24), 300);
  WritePoolLevel(3, 0, BoardWith(4, 0, 15), 400);
  engine::Resources::SetContentRoot(ContentDir());

  std::vector<std::string> warnings;
  auto previous = engine::Log::SetListener([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Warning && line.find("challenge levels") != std::string::npos)
      warnings.push_back(line);
  });
  ChallengeStrategy::Initialize();
  // The pool loads beside the caller; the first chain waits for it.
  ChallengeStrategy::GetChallengeLevels();
  engine::Log::SetListener(previous);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("858"), std::string::npos) << warnings[0];

  for (int seed : {1, 2, 3}) {
    engine::Random::Seed(seed);
    std::vector<int> tags;
    for (const Level& level : ChallengeStrategy::GetChallengeLevels())
      tags.push_back(level.targetMove);
    EXPECT_EQ(tags, (std::vector<int>{100, 203, 201, 300})) << "seed " << seed;
  }
}

TEST_F(ChallengeChainTest, QuittingStopsThePoolLoadBeforeTheProcessGoesOn) {
  // An empty catalogue: every pool level the load asks for is logged as missing.
  std::filesystem::create_directories(ContentDir());
  engine::Resources::SetContentRoot(ContentDir());
  std::atomic<int> asked{0};
  auto previous = engine::Log::SetListener([&](engine::LogLevel, const std::string& line) {
    if (line.find("Challenge/World_") != std::string::npos &&
        line.find("is missing") != std::string::npos)
      ++asked;
  });
  ChallengeStrategy::Initialize();
  InvokeController::Instance().OnQuit();
  const int atQuit = asked;
  // Whatever would still be running is waited for here.
  NewRun();
  engine::Log::SetListener(previous);
  EXPECT_EQ(asked, atQuit) << "the load went on reading after the quit";
  EXPECT_LT(atQuit, 864) << "the load was not stopped";
}

// ---- similarity ----

LevelStatus StateOf(int size, int start, std::vector<std::uint8_t> datas) {
  LevelStatus status(BoardWith(size, start, start == 0 ? 1 : 0));
  status.datas = std::move(datas);
  status.start = static_cast<std::uint8_t>(start);
  return status;
}

TEST(ChallengeStrategySimilarity, ComparesCellsAsStoredUnderMirrorAndTurns) {
  // 3x3, index = row * 3 + column, rows from the bottom; the start sits where a mirror and the
  // two turns all move it somewhere else.
  const LevelStatus base = StateOf(3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const std::vector<std::uint8_t> mirrored{7, 8, 9, 4, 5, 6, 1, 2, 3};
  // Cell i holds base's cell at the turned index.
  const std::vector<std::uint8_t> clockwise{7, 4, 1, 8, 5, 2, 9, 6, 3};
  const std::vector<std::uint8_t> anticlockwise{3, 6, 9, 2, 5, 8, 1, 4, 7};
  struct Case {
    const char* name;
    LevelStatus other;
    float similarity;
  };
  const Case cases[] = {
      {"identical", base, 1},
      {"two cells differ", StateOf(3, 1, {1, 2, 3, 4, 0, 6, 7, 8, 0}), 7.0f / 9},
      {"mirrored with its start", StateOf(3, 7, mirrored), 1},
      // The cells moved but the start did not: only the plain comparison counts.
      {"mirrored cells only", StateOf(3, 1, mirrored), 3.0f / 9},
      {"turned clockwise", StateOf(3, 3, clockwise), 1},
      {"turned cells only", StateOf(3, 1, clockwise), 1.0f / 9},
      {"turned anticlockwise", StateOf(3, 5, anticlockwise), 1},
      {"another size", StateOf(2, 0, {1, 2, 3, 4}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ChallengeStrategy::CalculateSimilarity(base, c.other), c.similarity) << c.name;
  }
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
