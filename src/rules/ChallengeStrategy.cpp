#include "rules/ChallengeStrategy.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvex::Corvane::Strategy {

namespace {

struct Band {
  int levelsPerRun;
  float firstTime;
  float lastTime;
};

// Levels per run and the time at the first and last level of each difficulty band, in order.
constexpr std::array<Band, 9> kBands{{
    {2, 20, 20},
    {3, 20, 20},
    {5, 20, 20},
    {10, 20, 20},
    {10, 25, 20},
    {15, 25, 25},
    {25, 25, 25},
    {10, 30, 25},
    {70, 30, 30},
}};

constexpr float kTimePastAllBands = 30;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Lerp01(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace

float ChallengeStrategy::GetChallengeLevelTime(int level) {
  int start = 0;
  for (const Band& band : kBands) {
    if (level < start + band.levelsPerRun) {
      float t = static_cast<float>(level - start) / static_cast<float>(band.levelsPerRun - 1);
      return Lerp01(band.firstTime, band.lastTime, t);
    }
    start += band.levelsPerRun;
  }
  return kTimePastAllBands;
}

engine::Decimal ChallengeStrategy::CalculateScore(BallDefs::MoveType moveType,
                                                  BallDefs::AccelerateType acceType,
                                                  const std::vector<TileDefs::Path>& paths,
                                                  float timeDelta, float time, float totalTime) {
  float timeFactor = 1;
  if (time > 10) {
    timeFactor = Lerp01(0.56f, 0.3f, (time - 10) / (totalTime - 10));
  } else if (time > 1) {
    timeFactor = std::pow(time, -0.25f);
  }
  timeFactor = Clamp01(timeFactor);

  float ballFactor = 1;
  if (moveType == BallDefs::MoveType::MovingMode) {
    ballFactor = acceType == BallDefs::AccelerateType::Normal ? 0.6f : 0.8f;
  }

  float pathScore = 18;
  if (paths.size() < 2) {
    pathScore = 6;
  } else if (TileDefs::Offset(paths[0]) + TileDefs::Offset(paths[1]) == CellPos{}) {
    pathScore = 12;
  }

  float increment = timeFactor * (ballFactor * (pathScore * timeDelta)) * 0.5f;
  return engine::Decimal::FromFloat(increment);
}

engine::Decimal ChallengeStrategy::CalculateStarScore() {
  return engine::Decimal::FromParts(75, 1);
}

}  // namespace tarvex::Corvane::Strategy
