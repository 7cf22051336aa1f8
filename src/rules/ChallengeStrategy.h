#pragma once
// The challenge run's rules: the pool of prepared levels and the chain drawn from it for each
// run, time limits per position in the chain, the score that accrues while the ball rolls, the
// day's and the all-time best scores and the rewards they earn. Before Initialize every question
// gets a neutral answer (nothing, false, 0).
#include <array>
#include <utility>
#include <vector>

#include "core/level/BallDefs.h"
#include "core/level/Level.h"
#include "core/level/TileDefs.h"
#include "engine/base/Decimal.h"
#include "generator/LevelStatus.h"
#include "rules/ChallengeInfo.h"

namespace tarvex::Corvane::Strategy {

class ChallengeStrategy {
 public:
  using AllLevelPassedStatus = DailyInfo::AllLevelPassedStatus;
  enum class DifficultyLevel {
    Level0 = 0,
    Level1,
    Level2,
    Level3,
    Level4,
    Level5,
    Level6,
    Level7,
    Level8
  };

  static constexpr int rewardItemCount = 1;
  static constexpr int allLevelPassedRewardGemCount = 50;
  static constexpr int rewardNeedScoreBase = 200;
  static constexpr int rewardNeedScoreDelta = 100;
  static constexpr int resurrectGem = 3;

  // Indexed by DifficultyLevel, whose order is also the order of the chain: pool size, levels
  // drawn per run, and the seconds at the first and last level of its band.
  static constexpr int difficultyCount = 9;
  static constexpr std::array<int, difficultyCount> difficultyLevelCountMap{32, 32, 194, 137, 95,
                                                                            89, 90, 66,  129};
  static constexpr std::array<int, difficultyCount> difficultyLevelNeedCountMap{2,  3,  5,  10, 10,
                                                                                15, 25, 10, 70};
  static constexpr std::array<std::pair<float, float>, difficultyCount> difficultyLevelTimeMap{{
      {20, 20},
      {20, 20},
      {20, 20},
      {20, 20},
      {25, 20},
      {25, 25},
      {25, 25},
      {30, 25},
      {30, 30},
  }};

  // Loads or creates the record, follows the clock's date changes, registers the save and
  // loads the pool. Once per process.
  static void Initialize();
  static bool IsInitialized();

  // A new chain for a run: at most 150 levels, never the same one twice, board sizes never
  // decreasing. Empty before Initialize.
  static std::vector<Level> GetChallengeLevels();
  // The largest share of equal cells between two boards of the same size, compared as they are
  // and with s1 mirrored or turned when that maps its start cell onto s2's; 0 for other sizes.
  static float CalculateSimilarity(const LevelStatusAnalytics::LevelStatus& s1,
                                   const LevelStatusAnalytics::LevelStatus& s2);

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

  // Records a finished or failed run's score; true when the day's best passed the reward
  // threshold (which then moves to the next multiple of 100).
  static bool UpdateScore(engine::Decimal score);
  // Every level of a run was passed: true unless today's all-levels reward was already taken.
  static bool AllLevelPass();
  // Pays the pending all-levels gems, or else one hint item.
  static void Reward();
  static AllLevelPassedStatus GetLevelPassedStatus();
  // (gems, hint items) that Reward pays.
  static std::pair<int, int> GetChallengeRewardCount(bool allPass);

  struct Scores {
    engine::Decimal rewardNeedScore;
    engine::Decimal recentScore;
    engine::Decimal bestScore;  // the day's
    engine::Decimal allTimeBest;
  };
  static Scores GetScores();
};

}  // namespace tarvex::Corvane::Strategy
