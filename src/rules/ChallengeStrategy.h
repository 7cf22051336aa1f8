#pragma once
// The challenge run's rules: time limits per position in the chain and the score that accrues
// while the ball rolls.
#include <vector>

#include "core/level/BallDefs.h"
#include "core/level/TileDefs.h"
#include "engine/base/Decimal.h"

namespace tarvex::Corvane::Strategy {

class ChallengeStrategy {
 public:
  // Seconds allowed for the level at 0-based `level` in the chain.
  static float GetChallengeLevelTime(int level);
  // Points for `timeDelta` of a tile crossed (a whole tile is 1), `time` seconds into a level
  // whose limit is `totalTime`.
  static engine::Decimal CalculateScore(BallDefs::MoveType moveType,
                                        BallDefs::AccelerateType acceType,
                                        const std::vector<TileDefs::Path>& paths, float timeDelta,
                                        float time, float totalTime);
  // Points for each star the ball collects.
  static engine::Decimal CalculateStarScore();
};

}  // namespace tarvex::Corvane::Strategy
