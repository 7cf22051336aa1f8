// Challenge run rules: time limits along the chain and the score that accrues while the ball
// rolls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/ChallengeStrategy.h"

namespace tarvex::Corvane::Strategy {
namespace {

using P = TileDefs::Path;
using Move = BallDefs::MoveType;
using Acce = BallDefs::AccelerateType;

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

float Score(Move move, Acce acce, std::vector<P> paths, float delta, float time, float total = 20) {
  return ChallengeStrategy::CalculateScore(move, acce, paths, delta, time, total).ToFloat();
}

TEST(ChallengeStrategyScore, WholeTilesAtFullTimeFactor) {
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

TEST(ChallengeStrategyScore, BallFactorOnMovingLevels) {
  std::vector<P> straight{P::Left, P::Right};
  EXPECT_FLOAT_EQ(Score(Move::MovingMode, Acce::Normal, straight, 1, 0), 6 * 0.6f);
  EXPECT_FLOAT_EQ(Score(Move::MovingMode, Acce::Acce, straight, 1, 0), 6 * 0.8f);
  EXPECT_FLOAT_EQ(Score(Move::MovingMode, Acce::Hint, straight, 1, 0), 6 * 0.8f);
  // Speed-ups only matter while the ball is in moving-level motion.
  EXPECT_FLOAT_EQ(Score(Move::Normal, Acce::Acce, straight, 1, 0), 6);
}

TEST(ChallengeStrategyScore, TimeFactorFallsWithTimeUsed) {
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

TEST(ChallengeStrategyScore, PartOfATileAndStars) {
  EXPECT_FLOAT_EQ(Score(Move::Normal, Acce::Normal, {P::Left, P::Up}, 0.25f, 0), 9 * 0.25f);
  EXPECT_EQ(ChallengeStrategy::CalculateStarScore(), engine::Decimal::FromParts(75, 1));
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
