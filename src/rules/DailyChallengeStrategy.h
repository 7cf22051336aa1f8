#pragma once
// The daily challenge: one puzzle per calendar day on the current month's calendar, chosen so
// that the player meets every daily level before any repeats, and the month's gifts for days
// completed. Every date passed in is the strategy clock's time. Before Initialize every
// operation does nothing and every question gets a neutral answer.
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/level/BoardDefs.h"
#include "core/level/Level.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "rules/DailyChallengeInfo.h"

namespace tarvex::Corvane::Strategy {

class DailyChallengeStrategy {
 public:
  using RewardCollectState = RewardInfo::RewardCollectState;

  static constexpr int dailyChallengeLevelCount = 67;
  // Gems for reaching this many completed days in a month.
  static const std::map<int, int>& defaultRewardCount();
  static constexpr int defaultAllCompleteRewardCount = 50;
  // Hint items for the first 3-star completion of a day's level.
  static constexpr int rewardItemCount = 2;
  static constexpr int difficultyLevelCount = 3;

  // Loads or creates the record, follows the clock's first run and date changes, registers the
  // save. Once per process.
  static void Initialize();
  static bool IsInitialized();
  // Starts a new month's calendar when `date` is in another month and gives `date` its day
  // record and level.
  static void UpdateTime(const engine::DateTime& date);

  // A copy of the day record of `date`'s day in the stored month; none for a day on which the
  // game did not run.
  static std::optional<DailyChallengeDayInfo> GetDayInfo(const engine::DateTime& date);
  static void StartChallenge(const engine::DateTime& date);
  // Keeps the best score of the day; may make a gift collectable.
  static void CompleteChallenge(const engine::DateTime& date, BoardDefs::LevelScore score);

  // The day's level with its move limit; null without a day record or level file.
  static std::shared_ptr<Level> GetDayLevelData(const engine::DateTime& date);
  // The day's stored score (-1 not completed); 0 without a day record.
  static int GetDayLevelScore(const engine::DateTime& date);
  // Day numbers of the month whose puzzle was completed.
  static std::set<int> GetStarCollectDay(const engine::DateTime& date);

  // Copies of the month's gifts by completed-day count; the whole month's gift under the number
  // of days of `date`'s month. Empty without a month record.
  static std::map<int, RewardInfo> GetRewardInfos(const engine::DateTime& date);
  // The gift that the month's present completed-day count earns, if any.
  static bool TryGetRewardInfo(const engine::DateTime& date, RewardInfo& info);
  static bool HasNewCollect(const engine::DateTime& date);
  // Marks the gift for `count` days collected if it can be; the gems are the caller's to credit,
  // and only when this returns true, so a gift never pays twice.
  static bool RewardGift(const engine::DateTime& date, int count);

  static bool IsShowDailyChallengeButton();
  static bool IsGuideDone();
  static void GuideDone();

  // A gift was collected.
  static engine::Event<>& OnUpdateRewardGift();
};

}  // namespace tarvex::Corvane::Strategy
