#pragma once
// The stored daily challenge calendar ("daily_challenge_info"): the current month's day records
// and gifts, the history of every daily level met, and the last day record played. Members are
// written in this order; the three-level members belong to a variant nobody plays and are only
// carried along.
#include <map>
#include <optional>
#include <vector>

#include "core/level/DataSerialize.h"
#include "core/level/Point2.h"
#include "engine/base/DateTime.h"

namespace tarvex::Corvane::Strategy {

struct ChallengeLevelInfo {
  engine::DateTime lastTime;  // the last start or completion
  bool isCompleted = false;   // ever completed

  bool operator==(const ChallengeLevelInfo&) const = default;
};

struct RewardInfo {
  enum class RewardCollectState { Collected = 0, CanCollect = 1, NeedCollect = 2 };

  int rewardCount = 0;  // gems
  RewardCollectState collectState = RewardCollectState::NeedCollect;

  bool operator==(const RewardInfo&) const = default;
};

struct DailyChallengeDayInfo {
  int levelIndex = 0;
  bool startChallenge = false;
  // The board's level score as stored: -1 not completed, else the best star count.
  int levelScore = -1;
  // Three-level variant only; whatever an older save holds is kept as it is.
  std::optional<DataSerialize::Json> dayLevelInfos;

  bool operator==(const DailyChallengeDayInfo&) const = default;
};

struct DailyChallengeMonthInfo {
  engine::DateTime time;  // the day the month record was created
  // One entry per day of the month; empty for days on which the game did not run.
  std::vector<std::optional<DailyChallengeDayInfo>> dayInfos;
  // Completed-day count -> gift.
  std::map<int, RewardInfo> rewardInfos;
  RewardInfo allCompleteReward;

  bool operator==(const DailyChallengeMonthInfo&) const = default;
};

struct LastChallengeInfo {
  engine::DateTime date;
  DailyChallengeDayInfo info;

  bool operator==(const LastChallengeInfo&) const = default;
};

struct DailyChallengeInfo {
  int totalChallengeCount = 0;
  bool isGuideDone = false;
  std::map<int, ChallengeLevelInfo> challengeLevelInfos;
  std::optional<DailyChallengeMonthInfo> monthInfo;
  std::optional<LastChallengeInfo> lastChallengeInfo;
  std::map<Point2, ChallengeLevelInfo> multiChallengeLevelInfos;
  std::vector<bool> isMultiGuideDones = std::vector<bool>(3, false);

  bool operator==(const DailyChallengeInfo&) const = default;
};

TARVEX_JSON_ENUM(RewardInfo::RewardCollectState,
                 {RewardInfo::RewardCollectState::Collected, "Collected"},
                 {RewardInfo::RewardCollectState::CanCollect, "CanCollect"},
                 {RewardInfo::RewardCollectState::NeedCollect, "NeedCollect"})
TARVEX_JSON_RECORD(ChallengeLevelInfo, lastTime, isCompleted)
TARVEX_JSON_RECORD(RewardInfo, rewardCount, collectState)
TARVEX_JSON_RECORD(DailyChallengeDayInfo, levelIndex, startChallenge, levelScore, dayLevelInfos)
TARVEX_JSON_RECORD(DailyChallengeMonthInfo, time, dayInfos, rewardInfos, allCompleteReward)
TARVEX_JSON_RECORD(LastChallengeInfo, date, info)
TARVEX_JSON_RECORD(DailyChallengeInfo, totalChallengeCount, isGuideDone, challengeLevelInfos,
                   monthInfo, lastChallengeInfo, multiChallengeLevelInfos, isMultiGuideDones)

}  // namespace tarvex::Corvane::Strategy
