#pragma once
// The stored challenge scores ("challenge_info"): the all-time best and the current day's record,
// which a date change replaces as a whole.
#include "core/level/DataSerialize.h"
#include "engine/base/DateTime.h"
#include "engine/base/Decimal.h"

namespace tarvex::Corvane::Strategy {

struct DailyInfo {
  enum class AllLevelPassedStatus { None = 0, Passed = 1, Collected = 2 };

  engine::DateTime time;
  engine::Decimal recentScore;
  engine::Decimal bestScore;
  engine::Decimal rewardNeedScore = 200;
  AllLevelPassedStatus allLevelPassedStatus = AllLevelPassedStatus::None;

  bool operator==(const DailyInfo&) const = default;
};

struct ChallengeInfo {
  engine::Decimal bestScore;
  DailyInfo dailyInfo;

  bool operator==(const ChallengeInfo&) const = default;
};

TARVEX_JSON_ENUM(DailyInfo::AllLevelPassedStatus, {DailyInfo::AllLevelPassedStatus::None, "None"},
                 {DailyInfo::AllLevelPassedStatus::Passed, "Passed"},
                 {DailyInfo::AllLevelPassedStatus::Collected, "Collected"})
TARVEX_JSON_RECORD(DailyInfo, time, recentScore, bestScore, rewardNeedScore, allLevelPassedStatus)
TARVEX_JSON_RECORD(ChallengeInfo, bestScore, dailyInfo)

}  // namespace tarvex::Corvane::Strategy
