/*
 * Draws each run's chain of levels from a pool read in the background, scores the rolling ball and
 * keeps the day's record with its rewards. Initialize has to run first: it loads the record,
 * subscribes to the clock, save and quit signals and starts the pool load, which the first
 * GetChallengeLevels waits for. UpdateScore, AllLevelPass and Reward change one shared record; a
 * date change and Reward write it at once, other changes wait for the save signal. AllLevelPass
 * must come before Reward for the gems to be paid.
 */
#include "rules/ChallengeStrategy.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <stop_token>
#include <unordered_set>

#include "core/level/LevelData.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Tasks.h"
#include "generator/LevelAnalytics.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "rules/CurrencyController.h"
#include "rules/DateTimeExtension.h"
#include "rules/TimeStrategy.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using LevelStatusAnalytics::LevelAnalytics;
using LevelStatusAnalytics::LevelStatus;
using Manage::DataManager;

// Seconds for positions from 150 on, past the sum of the bands' needed counts.
constexpr float kTimePastAllBands = 30;
constexpr int kFirstBoardSize = 4;
// How many of the latest picks a candidate is compared with, so a similar board may return later
// in the chain.
constexpr int kComparedRecentLevels = 5;

// A level with its analysis, worked out once at load so that drawing a chain only compares
// finished results.
struct PoolLevel {
  std::shared_ptr<const Level> level;
  LevelStatus status;
};

using Pool = std::array<std::vector<PoolLevel>, ChallengeStrategy::difficultyCount>;

// The pool, built once, and the chain being drawn from it.
struct LevelCollection {
  Pool levels;
  // These point into `levels`, so its vectors must not change once a chain has been drawn.
  // Identity is the address, not the content.
  std::vector<const PoolLevel*> challengeLevels;
  std::unordered_set<const PoolLevel*> challengeLevelHashSet;
  // The smallest board the next pick may have; it only grows during a draw.
  int currentSize = kFirstBoardSize;
};

struct State {
  ChallengeInfo info;
  bool isInitialized = false;
  LevelCollection collection;
  // Reading 864 level files would hold up the first frame, so the pool loads beside the
  // loading screen; the first run waits for it if it is not in yet. Quitting stops the load and
  // waits for it, so it never reads what the process tears down on its way out.
  std::future<Pool> pool;
  std::stop_source stopLoad;
  engine::Subscription timeInit;
  engine::Subscription dateChanged;
  engine::Subscription save;
  engine::Subscription quit;

  // Called by the game before its states go: the load reads some of them.
  void Stop() {
    // The request has to precede the wait, or quitting would last as long as the whole load.
    // Emptying the future afterwards makes Collection skip it.
    stopLoad.request_stop();
    if (pool.valid()) pool.wait();
    pool = {};
  }
};

State& S() { return engine::GameContext::Current().Get<State>(); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Lerp01(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Scores and the all-levels status start from their defaults, so a reward passed but not collected
// ends with its day.
DailyInfo NewDay(const engine::DateTime& time) {
  DailyInfo day;
  day.time = time;
  day.rewardNeedScore = ChallengeStrategy::rewardNeedScoreBase;
  return day;
}

void Save() { DataManager::SaveChallengeInfo(S().info); }

// A row from the bottom as a share of the board's height, so boards of different sizes compare.
float RowFraction(int index, int size) {
  // A board of one row would divide by zero below. Example: index 14 at size 4 is row 3, and 3 / 3
  // gives 1; index 10 at size 5 is row 2, and 2 / 4 gives 0.5.
  if (size < 2) return 0;
  return static_cast<float>(index / size) / static_cast<float>(size - 1);
}

// Runs beside the game and touches only its own pool until it returns. A missing level is counted
// and left out, so a band can hold fewer levels than its table entry.
Pool LoadPool(std::stop_token stop) {
  Pool pool;
  int missing = 0;
  for (int d = 0; d < ChallengeStrategy::difficultyCount; ++d) {
    for (int i = 0; i < ChallengeStrategy::difficultyLevelCountMap[d]; ++i) {
      // Asked before each level, so a stop waits for one level at most.
      if (stop.stop_requested()) return pool;
      std::shared_ptr<const Level> level =
          Config::GetLevel(Level::LevelMode::Challenge, d, i, false, "");
      if (!level) {
        ++missing;
        continue;
      }
      pool[d].push_back({level, LevelStatus(LevelData::FromLevel(*level))});
    }
  }
  if (missing > 0) {
    engine::Log::Warning("{} challenge levels are missing; runs are drawn from the rest", missing);
  }
  return pool;
}

// Waits for the load if needed. Taking the result leaves the future invalid, so the levels are
// moved in once and later runs reuse them.
LevelCollection& Collection() {
  State& s = S();
  if (s.pool.valid()) s.collection.levels = s.pool.get();
  return s.collection;
}

// What a stopped load had read is dropped: a run is never drawn from part of the pool.
void StopLoading() { S().Stop(); }

}  // namespace

void ChallengeStrategy::Initialize() {
  State& s = S();
  if (s.isInitialized) return;
  if (auto stored = DataManager::LoadChallengeInfo<ChallengeInfo>()) {
    s.info = *stored;
  } else {
    s.info = ChallengeInfo{};
    s.info.dailyInfo = NewDay(TimeStrategy::Time());
  }
  // The first run's record is made before the clock is read; it belongs to the clock's day.
  s.timeInit = TimeStrategy::OnTimeInit().Subscribe([](const engine::DateTime& time) {
    DailyInfo& day = S().info.dailyInfo;
    // A default time marks a record whose day is not known yet; a stored record keeps its own day.
    if (day.time == engine::DateTime()) day.time = time;
  });
  s.dateChanged = TimeStrategy::OnDateChanged().Subscribe([](const engine::DateTime& time) {
    // Only a later day starts a fresh record: going back and forth must not pay a day's rewards
    // twice or forget its best score.
    DailyInfo& day = S().info.dailyInfo;
    // Example: with a record of the 5th, a clock set to the 4th or back to the 5th keeps it, and
    // the 6th replaces it.
    if (System::Extensions::DateTimeExtension::DaySpan(time, day.time) <= 0) return;
    day = NewDay(time);
    // Written at once: the clock has stored the new day already, so after a crash yesterday's
    // record must not stand in for today's.
    Save();
  });
  s.save = InvokeController::Instance().SubscribeSave(Save);
  s.quit =
      InvokeController::Instance().InvokeAction().Subscribe([](InvokeController::InvokeType type) {
        if (type == InvokeController::InvokeType::Quit) StopLoading();
      });
  s.isInitialized = true;
  // A stop source cannot be reset after a request, so the load gets a fresh one.
  s.stopLoad = {};
  s.pool = std::async(
      engine::Tasks::AsyncLaunch(),
      [&game = engine::GameContext::Current()](std::stop_token stop) {
        // The load runs on its own thread and must enter this game's context before it uses
        // anything that asks for the current one.
        engine::GameContext::Scope use(game);
        return LoadPool(stop);
      },
      s.stopLoad.get_token());
}

bool ChallengeStrategy::IsInitialized() { return S().isInitialized; }

// Picks greedily, band by band: among unused levels that are large enough, the one whose start row
// lies closest to the previous goal row wins, and likeness to recent picks settles ties. Earlier
// picks are never revisited, so a band that runs short makes the chain shorter.
std::vector<Level> ChallengeStrategy::GetChallengeLevels() {
  State& s = S();
  if (!s.isInitialized) return {};
  LevelCollection& c = Collection();
  c.currentSize = kFirstBoardSize;
  c.challengeLevels.clear();
  c.challengeLevelHashSet.clear();

  struct Candidate {
    const PoolLevel* level;
    float goalMatch;
    float similarity;
  };
  std::vector<Candidate> candidates;
  for (int d = 0; d < difficultyCount; ++d) {
    for (int pick = 0; pick < difficultyLevelNeedCountMap[d]; ++pick) {
      const std::size_t chosen = c.challengeLevels.size();
      const PoolLevel* last = chosen == 0 ? nullptr : c.challengeLevels.back();
      // The minimum keeps the unsigned subtraction from wrapping. With 3 levels chosen the
      // comparison starts at 0, with 12 it starts at 7 and covers 7 to 11.
      const std::size_t recentFrom = chosen - std::min<std::size_t>(chosen, kComparedRecentLevels);
      candidates.clear();
      for (const PoolLevel& level : c.levels[d]) {
        // The floor carries over between bands, so one large board rules out smaller ones for the
        // rest of the chain.
        if (level.level->size < c.currentSize || c.challengeLevelHashSet.contains(&level)) continue;
        float goalMatch = 0;
        // The first pick has no goal to meet and nothing to resemble, so the random term alone
        // decides it.
        if (last) {
          goalMatch = std::abs(RowFraction(level.status.start, level.level->size) -
                               RowFraction(last->status.goal, last->level->size));
        }
        float similarity = 0;
        for (std::size_t r = recentFrom; r < chosen; ++r) {
          similarity =
              std::max(similarity, CalculateSimilarity(level.status, c.challengeLevels[r]->status));
        }
        // The random term varies the choice between runs; it makes a less similar board likelier
        // to win, not certain.
        candidates.push_back({&level, goalMatch, similarity + engine::Random::Value()});
      }
      auto best = std::min_element(candidates.begin(), candidates.end(),
                                   [](const Candidate& a, const Candidate& b) {
                                     // Exact comparison is meant to find ties, which are frequent
                                     // because size 4 boards, for instance, only give 0, 1/3, 2/3
                                     // and 1. Similarity never outweighs a closer start row.
                                     if (a.goalMatch != b.goalMatch)
                                       return a.goalMatch < b.goalMatch;
                                     return a.similarity < b.similarity;
                                   });
      // Nothing left that is large enough: this pick adds nothing.
      if (best == candidates.end()) continue;
      c.challengeLevels.push_back(best->level);
      c.challengeLevelHashSet.insert(best->level);
      c.currentSize = best->level->level->size;
    }
  }

  std::vector<Level> chain;
  chain.reserve(c.challengeLevels.size());
  // Levels are copied out, so the caller's chain does not depend on the shared pool.
  for (const PoolLevel* level : c.challengeLevels) chain.push_back(*level->level);
  return chain;
}

float ChallengeStrategy::CalculateSimilarity(const LevelStatus& s1, const LevelStatus& s2) {
  const std::size_t count = s1.datas.size();
  // An empty board also ends here, which keeps the division in `share` from dividing by zero.
  if (count != s2.datas.size() || count == 0) return 0;
  const int size = s1.size;
  // Share of s2's cells that equal the s1 cell the given mapping leads to: 12 equal cells of 16
  // give 0.75.
  auto share = [&](auto s1Index) {
    int equal = 0;
    for (std::size_t i = 0; i < count; ++i) {
      equal += s1.datas[s1Index(static_cast<int>(i))] == s2.datas[i];
    }
    return static_cast<float>(equal) / static_cast<float>(count);
  };
  auto mirrored = [size](int i) {
    return LevelAnalytics::ToIndex(
        LevelAnalytics::Flip(LevelAnalytics::ToVector2Int(i, size), size, 1), size);
  };
  auto turned = [size](bool clockwise) {
    return [size, clockwise](int i) {
      return LevelAnalytics::ToIndex(
          LevelAnalytics::Rotate(LevelAnalytics::ToVector2Int(i, size), size, clockwise), size);
    };
  };

  // The boards as they stand are compared even if their start cells differ, so this is the least
  // the result can be.
  float best = share([](int i) { return i; });
  if (mirrored(s1.start) == s2.start) best = std::max(best, share(mirrored));
  for (bool clockwise : {true, false}) {
    auto turn = turned(clockwise);
    if (turn(s1.start) == s2.start) best = std::max(best, share(turn));
  }
  return best;
}

// Walks the bands until one contains the level, then interpolates inside it. Level 24 falls in the
// band that starts at 20 with 10 levels from 25 to 20 seconds: t is 4 / 9, which gives about 22.8.
float ChallengeStrategy::GetChallengeLevelTime(int level) {
  int start = 0;
  for (int d = 0; d < difficultyCount; ++d) {
    const int count = difficultyLevelNeedCountMap[d];
    if (level < start + count) {
      const auto [first, last] = difficultyLevelTimeMap[d];
      // Each band needs at least two levels, since one would make the divisor zero; the smallest
      // needed count is 2.
      float t = static_cast<float>(level - start) / static_cast<float>(count - 1);
      return Lerp01(first, last, t);
    }
    start += count;
  }
  return kTimePastAllBands;
}

engine::Decimal ChallengeStrategy::CalculateScore(BallDefs::MoveType moveType,
                                                  BallDefs::AccelerateType acceType,
                                                  const std::vector<TileDefs::Path>& paths,
                                                  float timeDelta, float time, float totalTime) {
  float timeFactor = 1;
  if (time > 10) {
    // Expects a limit above 10 seconds. At 16 of 20 seconds t is 0.6 and the factor 0.404; past
    // the limit it stays at 0.3.
    timeFactor = Lerp01(0.56f, 0.3f, (time - 10) / (totalTime - 10));
  } else if (time > 1) {
    // Starts at 1 after one second and falls to about 0.562 at ten, close to the 0.56 where the
    // linear part takes over.
    timeFactor = std::pow(time, -0.25f);
  }
  timeFactor = Clamp01(timeFactor);

  float ballFactor = 1;
  if (moveType == BallDefs::MoveType::MovingMode) {
    ballFactor = acceType == BallDefs::AccelerateType::Normal ? 0.6f : 0.8f;
  }

  float pathScore = 18;
  if (paths.size() < 2) {
    // Fewer than two openings score least, two opposite ones (their offsets cancel out) score 12,
    // and the remaining case keeps 18. Only the first two paths are looked at.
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

// Example: with the threshold at 200, a score of 354.26 is kept as 354.3, the threshold moves to
// 400 and the answer is true. A jump over several hundreds still answers true just once.
bool ChallengeStrategy::UpdateScore(engine::Decimal score) {
  State& s = S();
  if (!s.isInitialized) return false;
  DailyInfo& day = s.info.dailyInfo;
  const engine::Decimal recent = engine::Decimal::Round(score, 1);
  day.recentScore = recent;
  if (recent > s.info.bestScore) s.info.bestScore = recent;
  // The recent and all-time scores are already updated here; equalling the day's best is not an
  // improvement.
  if (recent <= day.bestScore) return false;
  day.bestScore = recent;
  if (day.bestScore < day.rewardNeedScore) return false;
  const int hundreds = engine::Decimal::Floor(day.bestScore).ToInt() / rewardNeedScoreDelta;
  // Always ends above the best score: exactly 300 gives 3 hundreds and a threshold of 400.
  day.rewardNeedScore = rewardNeedScoreDelta * (hundreds + 1);
  return true;
}

// Repeated passes before collection keep answering true, but the status holds only one pending
// reward.
bool ChallengeStrategy::AllLevelPass() {
  State& s = S();
  if (!s.isInitialized) return false;
  DailyInfo& day = s.info.dailyInfo;
  if (day.allLevelPassedStatus == AllLevelPassedStatus::Collected) return false;
  day.allLevelPassedStatus = AllLevelPassedStatus::Passed;
  return true;
}

void ChallengeStrategy::Reward() {
  State& s = S();
  if (!s.isInitialized) return;
  AllLevelPassedStatus& status = s.info.dailyInfo.allLevelPassedStatus;
  // Read before the next line changes the status, because `status` refers to the record itself.
  const bool allPassed = status == AllLevelPassedStatus::Passed;
  if (allPassed) status = AllLevelPassedStatus::Collected;
  // The record goes into the store before the credit flushes it, so a crash can never pay the
  // same reward twice.
  Save();
  if (allPassed) {
    CurrencyController::CreditBalance(allLevelPassedRewardGemCount);
  } else {
    CurrencyController::AddItems(CurrencyController::Item::Hint, rewardItemCount);
  }
}

ChallengeStrategy::AllLevelPassedStatus ChallengeStrategy::GetLevelPassedStatus() {
  State& s = S();
  if (!s.isInitialized) return AllLevelPassedStatus::None;
  return s.info.dailyInfo.allLevelPassedStatus;
}

// Answers for the case the caller names without looking at the record, so the amounts can be asked
// for before or after Reward.
std::pair<int, int> ChallengeStrategy::GetChallengeRewardCount(bool allPass) {
  if (allPass) return {allLevelPassedRewardGemCount, 0};
  return {0, rewardItemCount};
}

ChallengeStrategy::Scores ChallengeStrategy::GetScores() {
  State& s = S();
  if (!s.isInitialized) return {};
  const DailyInfo& day = s.info.dailyInfo;
  // The order must match the fields of Scores; all four share a type, so the compiler would not
  // notice a swap.
  return {day.rewardNeedScore, day.recentScore, day.bestScore, s.info.bestScore};
}

}  // namespace tarvex::Corvane::Strategy
