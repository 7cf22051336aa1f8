/*
 * Keeps the daily puzzle calendar in memory and writes it back through DataManager after changes.
 * Initialize loads the record and subscribes to the clock, whose events reach UpdateTime; that
 * call makes sure the month and the day's record exist and picks the level. StartChallenge,
 * CompleteChallenge and the day getters find their record through FindDay, so a date without one
 * changes nothing. Completing a day raises the completed-day count, which can open a gift that
 * RewardGift later marks collected. The helpers return pointers into the shared state, valid until
 * the month is replaced.
 */
#include "rules/DailyChallengeStrategy.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/level/LevelData.h"
#include "engine/base/GameContext.h"
#include "engine/base/Random.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "rules/ContrastStrategy.h"
#include "rules/DateTimeExtension.h"
#include "rules/TimeStrategy.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;
using System::Extensions::DateTimeExtension;
using RewardCollectState = DailyChallengeStrategy::RewardCollectState;

// The first daily levels are met in this order before any random choice.
constexpr int kOrderedLevelCount = 7;
// A level last played longer ago than this may come again.
constexpr int kRepeatAfterDays = 30;

// `info` stays empty until Initialize fills it, so code that may run earlier tests isInitialized
// before it dereferences `info`.
struct State {
  std::optional<DailyChallengeInfo> info;
  bool isInitialized = false;
  engine::Event<> onUpdateRewardGift;
  engine::Subscription save;
  engine::Subscription firstTime;
  engine::Subscription dateChanged;
  engine::Subscription lastPlayCleanup;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// Dereferences `info` unchecked, so it may run only once Initialize has loaded the record.
void Save() { DataManager::SaveDailyChallengeInfo(*S().info); }

// Builds an unplayed calendar. For a 30-day month that is 30 empty day slots, gifts of 5, 25 and
// 35 gems at 2, 10 and 20 days, and 50 gems for the whole month.
DailyChallengeMonthInfo NewMonth(const engine::DateTime& date) {
  DailyChallengeMonthInfo month;
  month.time = date;
  month.dayInfos.resize(DateTimeExtension::DaysInMonth(date));
  for (const auto& [days, gems] : DailyChallengeStrategy::defaultRewardCount()) {
    month.rewardInfos[days] = RewardInfo{gems, RewardCollectState::NeedCollect};
  }
  month.allCompleteReward = RewardInfo{DailyChallengeStrategy::defaultAllCompleteRewardCount,
                                       RewardCollectState::NeedCollect};
  return month;
}

// The stored day record of `date`'s day, or null; a date of another month than the stored one
// (a clock set back) has none.
DailyChallengeDayInfo* FindDay(const engine::DateTime& date) {
  State& s = S();
  if (!s.isInitialized || !s.info->monthInfo) return nullptr;
  // Years count too: the same month of another year has no record here.
  if (DateTimeExtension::DiffMonth(s.info->monthInfo->time, date)) return nullptr;
  auto& days = s.info->monthInfo->dayInfos;
  // Days count from 1 and slots from 0, so the 31st is slot 30. The size test below covers a
  // stored list shorter than the month.
  const std::size_t index = static_cast<std::size_t>(date.Day() - 1);
  if (index >= days.size() || !days[index]) return nullptr;
  return &*days[index];
}

// Reads the play history, which grows only in StartChallenge and CompleteChallenge. A level that
// was assigned to a day but not started therefore stays unmet and can be chosen again.
int ChooseLevel(const engine::DateTime& date) {
  const auto& history = S().info->challengeLevelInfos;
  for (int i = 0; i < kOrderedLevelCount; ++i) {
    if (!history.contains(i)) return i;
  }

  // Reached once levels 0 to 6 are all in the history; the choice is now random among the unmet
  // ones of 7 to 66.
  std::vector<int> unmet;
  for (int i = kOrderedLevelCount; i < DailyChallengeStrategy::dailyChallengeLevelCount; ++i) {
    if (!history.contains(i)) unmet.push_back(i);
  }
  if (!unmet.empty()) return unmet[engine::Random::Range(0, static_cast<int>(unmet.size()))];

  // Levels not played for a while, those never completed first.
  struct Candidate {
    int index;
    bool isCompleted;
    float key;
  };
  std::vector<Candidate> old;
  for (const auto& [index, level] : history) {
    // Strictly more than 30 days: a level last played 30 days ago stays out, one of 31 days ago
    // qualifies. Each candidate gets its random key once, so the comparison below gives consistent
    // answers while the list is searched.
    if (DateTimeExtension::DaySpan(date, level.lastTime) > kRepeatAfterDays) {
      old.push_back({index, level.isCompleted, engine::Random::Value()});
    }
  }
  // An uncompleted level beats a completed one whatever their keys; within the same group the
  // smallest key wins, which makes the pick random.
  auto first = std::min_element(old.begin(), old.end(), [](const Candidate& a, const Candidate& b) {
    if (a.isCompleted != b.isCompleted) return !a.isCompleted;
    return a.key < b.key;
  });
  if (first != old.end()) return first->index;

  // All 67 levels have been met and none has rested for more than 30 days, so any may repeat.
  return engine::Random::Range(0, DailyChallengeStrategy::dailyChallengeLevelCount);
}

// The gifts of the stored month, the whole month's under the day count of `date`'s month.
std::map<int, RewardInfo*> StoredRewards(const engine::DateTime& date) {
  State& s = S();
  std::map<int, RewardInfo*> rewards;
  if (!s.isInitialized || !s.info->monthInfo) return rewards;
  DailyChallengeMonthInfo& month = *s.info->monthInfo;
  // Pointers rather than copies, so that CompleteChallenge and RewardGift change the stored gift
  // itself.
  for (auto& [count, reward] : month.rewardInfos) rewards[count] = &reward;
  rewards[DateTimeExtension::DaysInMonth(date)] = &month.allCompleteReward;
  return rewards;
}

// The count must match exactly: 2 finds the first gift, 3 finds nothing. A gift is therefore
// earned at the moment the count reaches its key.
RewardInfo* StoredReward(const engine::DateTime& date, int count) {
  auto rewards = StoredRewards(date);
  auto it = rewards.find(count);
  return it == rewards.end() ? nullptr : it->second;
}

// The gift that the month's present completed-day count earns.
RewardInfo* CurrentReward(const engine::DateTime& date) {
  return StoredReward(date,
                      static_cast<int>(DailyChallengeStrategy::GetStarCollectDay(date).size()));
}

// The move limit of the step-limit variant: 1.2 times the target, rounded up.
int StepLimit(int targetMove) {
  // Whole-number arithmetic keeps the rounding exact: a target of 5 gives 60 and so 6, a target of
  // 7 gives 84 and so 8 + 1 = 9.
  const int scaled = 12 * targetMove;
  return scaled / 10 + (scaled % 10 > 0 ? 1 : 0);
}

}  // namespace

// Read when a month is created; a month already stored keeps the gifts it was given.
const std::map<int, int>& DailyChallengeStrategy::defaultRewardCount() {
  static const std::map<int, int> counts{{2, 5}, {10, 25}, {20, 35}};
  return counts;
}

void DailyChallengeStrategy::Initialize() {
  State& s = S();
  if (s.isInitialized) return;
  s.info = DataManager::LoadDailyChallengeInfo<DailyChallengeInfo>().value_or(DailyChallengeInfo{});
  s.save = InvokeController::Instance().SubscribeSave(Save);
  s.firstTime = TimeStrategy::OnFirstTime().Subscribe(UpdateTime);
  s.dateChanged = TimeStrategy::OnDateChanged().Subscribe(UpdateTime);
  // Forgets the last played record once the date is another day, earlier or later. It uses `info`
  // unchecked, which holds because the record is loaded before this subscription.
  s.lastPlayCleanup = TimeStrategy::OnDateChanged().Subscribe([](const engine::DateTime& date) {
    auto& last = S().info->lastChallengeInfo;
    if (last && DateTimeExtension::DiffDays(last->date, date)) {
      last.reset();
      Save();
    }
  });
  // Set after loading, because the other functions take true to mean that `info` can be
  // dereferenced.
  s.isInitialized = true;
  Save();
}

bool DailyChallengeStrategy::IsInitialized() { return S().isInitialized; }

void DailyChallengeStrategy::UpdateTime(const engine::DateTime& date) {
  State& s = S();
  if (!s.isInitialized) return;
  auto& month = s.info->monthInfo;
  // Only a later month replaces the calendar: a clock set back must not wipe completed days or
  // make a collected gift collectable again.
  const int monthsOn = month ? DateTimeExtension::DaySpan(DateTimeExtension::ToDate(date, 1),
                                                          DateTimeExtension::ToDate(month->time, 1))
                             : 1;
  // Only the sign matters, as the value is the days between the two firsts of the month. With a
  // March calendar, an April date gives 31 and starts a new month, another March date gives 0 and
  // keeps it, and a February date is negative and changes nothing.
  if (monthsOn < 0) return;
  if (monthsOn > 0) month = NewMonth(date);
  // A damaged record with too few days is padded rather than written past its end.
  const std::size_t days = static_cast<std::size_t>(DateTimeExtension::DaysInMonth(date));
  if (month->dayInfos.size() < days) month->dayInfos.resize(days);
  auto& day = month->dayInfos[static_cast<std::size_t>(date.Day() - 1)];
  // An existing record is kept, so a repeated call on the same day does not swap the puzzle.
  if (!day) {
    day = DailyChallengeDayInfo{};
    day->levelIndex = ChooseLevel(date);
  }
  Save();
}

std::optional<DailyChallengeDayInfo> DailyChallengeStrategy::GetDayInfo(
    const engine::DateTime& date) {
  if (const DailyChallengeDayInfo* day = FindDay(date)) return *day;
  return std::nullopt;
}

void DailyChallengeStrategy::StartChallenge(const engine::DateTime& date) {
  DailyChallengeDayInfo* day = FindDay(date);
  if (!day) return;
  DailyChallengeInfo& info = *S().info;
  // The first start adds the level to the history, which takes it out of ChooseLevel's unmet
  // levels; later starts just renew the time.
  info.challengeLevelInfos[day->levelIndex].lastTime = date;
  // Restarting the same day's puzzle does not count as another challenge.
  if (!day->startChallenge) {
    day->startChallenge = true;
    ++info.totalChallengeCount;
  }
  // Copied after the flag is set, so the snapshot shows the day as started.
  info.lastChallengeInfo = LastChallengeInfo{date, *day};
  Save();
}

void DailyChallengeStrategy::CompleteChallenge(const engine::DateTime& date,
                                               BoardDefs::LevelScore score) {
  DailyChallengeDayInfo* day = FindDay(date);
  if (!day) return;
  DailyChallengeInfo& info = *S().info;
  // A worse replay leaves the score alone: 3 stored and 1 now stays 3.
  day->levelScore = std::max(day->levelScore, static_cast<int>(score));
  ChallengeLevelInfo& level = info.challengeLevelInfos[day->levelIndex];
  level.lastTime = date;
  level.isCompleted = true;
  info.lastChallengeInfo = LastChallengeInfo{date, *day};
  // Must follow the score update, since the gift is looked up by the number of completed days. The
  // tenth completed day makes the count 10 and finds the 25-gem gift.
  RewardInfo* reward = CurrentReward(date);
  // Replaying a completed day finds the same gift again; this test keeps a collected one from
  // becoming collectable a second time.
  if (reward && reward->collectState == RewardCollectState::NeedCollect) {
    reward->collectState = RewardCollectState::CanCollect;
  }
  Save();
}

std::shared_ptr<Level> DailyChallengeStrategy::GetDayLevelData(const engine::DateTime& date) {
  const DailyChallengeDayInfo* day = FindDay(date);
  if (!day) return nullptr;
  std::shared_ptr<Level> stored =
      Config::GetLevel(Level::LevelMode::Daily, 0, day->levelIndex, false, "");
  if (!stored) return nullptr;
  // The limit is changed on this data and written into a new Level, not into the one Config
  // returned.
  LevelData data = LevelData::FromLevel(*stored);
  if (ContrastStrategy::UserDailyChallengeType() ==
      ContrastStrategy::DailyChallengeType::StepLimit) {
    data.targetMove = StepLimit(data.targetMove);
  }
  auto level = std::make_shared<Level>();
  LevelData::ToLevel(data, *level);
  return level;
}

int DailyChallengeStrategy::GetDayLevelScore(const engine::DateTime& date) {
  const DailyChallengeDayInfo* day = FindDay(date);
  return day ? day->levelScore : 0;
}

// The date is not used: the days come from the stored month, whichever it is.
std::set<int> DailyChallengeStrategy::GetStarCollectDay(const engine::DateTime&) {
  State& s = S();
  std::set<int> days;
  if (!s.isInitialized || !s.info->monthInfo) return days;
  const auto& dayInfos = s.info->monthInfo->dayInfos;
  for (std::size_t i = 0; i < dayInfos.size(); ++i) {
    // A day record alone is not enough; one whose score still equals Failure is left out.
    if (dayInfos[i] &&
        dayInfos[i]->levelScore != static_cast<int>(BoardDefs::LevelScore::Failure)) {
      days.insert(static_cast<int>(i) + 1);
    }
  }
  return days;
}

std::map<int, RewardInfo> DailyChallengeStrategy::GetRewardInfos(const engine::DateTime& date) {
  std::map<int, RewardInfo> rewards;
  for (const auto& [count, reward] : StoredRewards(date)) rewards[count] = *reward;
  return rewards;
}

// On false `info` is left untouched. On true the gift may be in any state, so the caller has to
// look at collectState.
bool DailyChallengeStrategy::TryGetRewardInfo(const engine::DateTime& date, RewardInfo& info) {
  const RewardInfo* reward = CurrentReward(date);
  if (!reward) return false;
  info = *reward;
  return true;
}

// Looks at all gifts, not just the one at the present count: a gift opened at 2 days still shows
// after the third day is completed.
bool DailyChallengeStrategy::HasNewCollect(const engine::DateTime& date) {
  auto rewards = StoredRewards(date);
  return std::any_of(rewards.begin(), rewards.end(), [](const auto& entry) {
    return entry.second->collectState == RewardCollectState::CanCollect;
  });
}

bool DailyChallengeStrategy::RewardGift(const engine::DateTime& date, int count) {
  if (!S().isInitialized) return false;
  RewardInfo* reward = StoredReward(date, count);
  // Only CanCollect passes, so a second call for the same count returns false.
  const bool collected = reward && reward->collectState == RewardCollectState::CanCollect;
  if (collected) {
    // Changed before the event is raised, so a listener that reads the gifts finds this one
    // collected.
    reward->collectState = RewardCollectState::Collected;
    S().onUpdateRewardGift.Invoke();
  }
  Save();
  return collected;
}

bool DailyChallengeStrategy::IsShowDailyChallengeButton() {
  // Ten unlocked levels are the least that show the button.
  return S().isInitialized && Config::GetAllUnlockLevelCount() > 9;
}

bool DailyChallengeStrategy::IsGuideDone() { return S().isInitialized && S().info->isGuideDone; }

void DailyChallengeStrategy::GuideDone() {
  State& s = S();
  if (!s.isInitialized) return;
  s.info->isGuideDone = true;
  Save();
}

// Can be subscribed to before Initialize, as the event does not depend on the loaded record.
engine::Event<>& DailyChallengeStrategy::OnUpdateRewardGift() { return S().onUpdateRewardGift; }

}  // namespace tarvex::Corvane::Strategy
