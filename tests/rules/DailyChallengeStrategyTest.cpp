// Daily challenge rules: the month's calendar, the choice of each day's level, starts and
// completions, the month's gifts and the stored record.
#include "rules/DailyChallengeStrategy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/level/DataSerialize.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/DayRulesFixture.h"
#include "rules/TimeStrategy.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using engine::DateTime;
using Manage::DataManager;
using Daily = DailyChallengeStrategy;
using Score = BoardDefs::LevelScore;
using State = RewardInfo::RewardCollectState;

// Tests hold their own current day and pass it to each call. Checks made through Stored look at
// what was written to the store rather than at what the strategy holds in memory.
class DailyChallengeStrategyTest : public tarvex::testing::DayRulesFixture<DailyChallengeStrategy> {
 protected:
  // The home screen entered on another day.
  static void NextDay(DateTime& now) {
    // Changes the caller's variable, so the calls that follow use the new day as well.
    now = now.AddDays(1);
    // After Start, Daily learns of a new day through TimeStrategy; the tests do not call its own
    // UpdateTime again.
    TimeStrategy::UpdateTime(now);
  }
  // What the store holds; every change is written at once.
  static DailyChallengeInfo Stored() {
    auto info = DataManager::LoadDailyChallengeInfo<DailyChallengeInfo>();
    EXPECT_TRUE(info.has_value());
    // A failed EXPECT does not stop the test, so an empty record is returned instead of reading a
    // missing one.
    return info.value_or(DailyChallengeInfo{});
  }
  static int TodaysLevel(const DateTime& now) {
    auto day = Daily::GetDayInfo(now);
    EXPECT_TRUE(day.has_value());
    return day ? day->levelIndex : -1;
  }
  // A record from an earlier run: every daily level met, `lastTime` as given.
  static void StoreHistory(const std::vector<std::pair<int, ChallengeLevelInfo>>& changed,
                           const DateTime& recent) {
    // Every level first gets the same recent, completed entry, which makes it the least wanted
    // choice for a repeat.
    DailyChallengeInfo info;
    for (int i = 0; i < Daily::dailyChallengeLevelCount; ++i) {
      info.challengeLevelInfos[i] = {recent, true};
    }
    // Written last, so the listed levels replace their default entries.
    for (const auto& [index, level] : changed) info.challengeLevelInfos[index] = level;
    // The record is only picked up at Start, so this has to be called before it.
    DataManager::SaveDailyChallengeInfo(info);
  }

  const DateTime march17{2025, 3, 17, 10, 0, 0, 0, 60};
};

TEST_F(DailyChallengeStrategyTest, EverythingIsNeutralBeforeInitialize) {
  Daily::UpdateTime(march17);
  Daily::StartChallenge(march17);
  Daily::CompleteChallenge(march17, Score::Star3);
  Daily::RewardGift(march17, 2);
  Daily::GuideDone();
  // Enough unlocked levels for the button to show, so the false below comes from the missing
  // initialisation alone.
  Prefs::SetUnlockedLevel("Classic", 0, 20);

  EXPECT_FALSE(Daily::GetDayInfo(march17));
  EXPECT_EQ(Daily::GetDayLevelData(march17), nullptr);
  EXPECT_EQ(Daily::GetDayLevelScore(march17), 0);
  EXPECT_TRUE(Daily::GetStarCollectDay(march17).empty());
  EXPECT_TRUE(Daily::GetRewardInfos(march17).empty());
  RewardInfo reward;
  EXPECT_FALSE(Daily::TryGetRewardInfo(march17, reward));
  EXPECT_FALSE(Daily::HasNewCollect(march17));
  EXPECT_FALSE(Daily::IsShowDailyChallengeButton());
  EXPECT_FALSE(Daily::IsGuideDone());
  // None of the calls above may leave a record behind, or the first real start would find one.
  EXPECT_FALSE(Store().HasKey(DataManager::kDailyChallengeInfo));
}

TEST_F(DailyChallengeStrategyTest, FreshInstallFillsOnlyToday) {
  Start(march17);
  DailyChallengeInfo info = Stored();
  ASSERT_TRUE(info.monthInfo);
  const auto& days = info.monthInfo->dayInfos;
  ASSERT_EQ(days.size(), 31u);
  // Days are stored from index 0, so the 17th is at index 16. Days before the first start stay
  // empty just like those still to come.
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(days[d - 1].has_value(), d == 17) << "day " << d;
  EXPECT_EQ(days[16]->levelIndex, 0);
  // -1 marks a day that has not been completed; a completed day holds its stars.
  EXPECT_EQ(days[16]->levelScore, -1);
  EXPECT_FALSE(days[16]->startChallenge);
  // Choosing a level does not use it up: only a start enters the history.
  EXPECT_TRUE(info.challengeLevelInfos.empty());
  EXPECT_EQ(info.totalChallengeCount, 0);
  EXPECT_EQ(info.isMultiGuideDones, std::vector<bool>(3, false));

  // The keys are the numbers of completed days that earn a gift. The last key is the length of the
  // month, 31 for March, and not a fixed number.
  EXPECT_EQ(Daily::GetRewardInfos(march17),
            (std::map<int, RewardInfo>{{2, {5, State::NeedCollect}},
                                       {10, {25, State::NeedCollect}},
                                       {20, {35, State::NeedCollect}},
                                       {31, {50, State::NeedCollect}}}));
  EXPECT_FALSE(Daily::GetDayInfo(march17.AddDays(-1)));
}

TEST_F(DailyChallengeStrategyTest, NextDayMeetsTheNextLevelOnlyAfterAStart) {
  for (bool started : {true, false}) {
    SCOPED_TRACE(started);
    // Gives each pass an empty store and a new run; otherwise the second pass would still have the
    // level started in the first one in its history.
    Reopen();
    Store().DeleteAll();
    NewRun();
    DateTime now = march17;
    Start(now);
    if (started) Daily::StartChallenge(now);
    NextDay(now);
    // Starting level 0 put it in the history, so level 1 follows. Without a start level 0 is still
    // unmet and is offered again.
    EXPECT_EQ(TodaysLevel(now), started ? 1 : 0);
  }
}

TEST_F(DailyChallengeStrategyTest, AfterTheFirstSevenComesAnUnmetLevel) {
  DateTime now = march17;
  Start(now);
  // The first seven levels, 0 to 6, come in their fixed order, one for each day started.
  for (int expected = 0; expected < 7; ++expected) {
    EXPECT_EQ(TodaysLevel(now), expected);
    Daily::StartChallenge(now);
    NextDay(now);
  }
  std::set<int> met;
  // Seven levels plus these twenty make 27 of 67, so unmet levels remain throughout and a repeat
  // would be wrong. The days run from 24 March to 12 April, so the history must also outlive the
  // change of month.
  for (int day = 0; day < 20; ++day) {
    int level = TodaysLevel(now);
    EXPECT_GE(level, 7);
    EXPECT_LT(level, 67);
    // The insert reports false when the level was already in the set.
    EXPECT_TRUE(met.insert(level).second) << "met twice: " << level;
    Daily::StartChallenge(now);
    NextDay(now);
  }
}

TEST_F(DailyChallengeStrategyTest, TheLastUnmetLevelComesBeforeAnyRepeat) {
  DateTime longAgo = march17.AddDays(-100);
  DailyChallengeInfo info;
  for (int i = 0; i < Daily::dailyChallengeLevelCount; ++i) {
    // All the others were played long ago and never completed, which makes them the best
    // candidates for a repeat. The one unmet level must still win.
    if (i != 42) info.challengeLevelInfos[i] = {longAgo, false};
  }
  DataManager::SaveDailyChallengeInfo(info);
  Start(march17);
  EXPECT_EQ(TodaysLevel(march17), 42);
}

TEST_F(DailyChallengeStrategyTest, RepeatsPreferLevelsNotPlayedForAMonthAndNotCompleted) {
  const DateTime recent = march17.AddDays(-1);
  // The two dates lie on either side of the limit: a level played 30 days ago still counts as
  // recent, one played 31 days ago does not.
  const DateTime days30 = march17.AddDays(-30);
  const DateTime days31 = march17.AddDays(-31);
  struct Case {
    const char* name;
    std::vector<std::pair<int, ChallengeLevelInfo>> history;
    int expected;
  };
  // Levels not listed were completed yesterday. Among those older than 30 days an uncompleted one
  // goes first, then a completed one. In the third case level 5 is uncompleted but only 30 days
  // old, so the completed level 9 is chosen. An expected -1 means that either 5 or 12 will do.
  const Case cases[] = {
      {"never completed first", {{9, {days31, true}}, {5, {days31, false}}}, 5},
      {"older but completed still beats recent", {{9, {days31, true}}}, 9},
      {"30 days is not long enough", {{5, {days30, false}}, {9, {days31, true}}}, 9},
      {"two never completed, one of them",
       {{5, {days31, false}}, {12, {days31.AddDays(-5), false}}},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is emptied first and the history written next, since Start chooses today's level
    // from it.
    Reopen();
    Store().DeleteAll();
    NewRun();
    StoreHistory(c.history, recent);
    Start(march17);
    int level = TodaysLevel(march17);
    if (c.expected >= 0) {
      EXPECT_EQ(level, c.expected);
    } else {
      // Level 12 was played five days earlier than level 5, but age beyond the limit gives no
      // preference, so both are accepted.
      EXPECT_TRUE(level == 5 || level == 12) << level;
    }
  }
}

TEST_F(DailyChallengeStrategyTest, WithEverythingPlayedRecentlyAnyLevelMayCome) {
  // Every level was completed two days ago, so no group is preferred and only the range of the
  // choice can be checked.
  StoreHistory({}, march17.AddDays(-2));
  Start(march17);
  int level = TodaysLevel(march17);
  EXPECT_GE(level, 0);
  EXPECT_LT(level, 67);
}

TEST_F(DailyChallengeStrategyTest, StartAndCompleteKeepTheBestScore) {
  Start(march17);
  const int level = TodaysLevel(march17);
  Daily::StartChallenge(march17);
  Daily::StartChallenge(march17);  // a second start is not another day of play
  DailyChallengeInfo info = Stored();
  EXPECT_EQ(info.totalChallengeCount, 1);
  EXPECT_TRUE(info.monthInfo->dayInfos[16]->startChallenge);
  // A start records the time of play with the level still uncompleted.
  EXPECT_EQ(info.challengeLevelInfos.at(level), (ChallengeLevelInfo{march17, false}));

  // Two hours later on the same day, so that the stored date shows whether the completion replaced
  // the time of the start.
  const DateTime later = march17.AddHours(2);
  Daily::CompleteChallenge(later, Score::Star2);
  // The lower score comes second and must not overwrite the two stars.
  Daily::CompleteChallenge(later, Score::Star1);
  EXPECT_EQ(Daily::GetDayLevelScore(march17), 2);
  EXPECT_EQ(Daily::GetStarCollectDay(march17), std::set<int>{17});
  info = Stored();
  EXPECT_EQ(info.monthInfo->dayInfos[16]->levelScore, 2);
  EXPECT_EQ(info.challengeLevelInfos.at(level), (ChallengeLevelInfo{later, true}));
  ASSERT_TRUE(info.lastChallengeInfo);
  EXPECT_EQ(info.lastChallengeInfo->date, later);
  // The last play also holds the day's best score, 2, although the latest completion earned only
  // one star.
  EXPECT_EQ(info.lastChallengeInfo->info.levelScore, 2);
}

TEST_F(DailyChallengeStrategyTest, DaysWithoutARecordCannotBePlayed) {
  Start(march17);
  // The whole record is compared at the end, so any write caused by a day without an entry would
  // show.
  const DailyChallengeInfo before = Stored();
  const DateTime yesterday = march17.AddDays(-1);
  Daily::StartChallenge(yesterday);
  Daily::CompleteChallenge(yesterday, Score::Star3);
  EXPECT_EQ(Daily::GetDayLevelData(yesterday), nullptr);
  EXPECT_EQ(Daily::GetDayLevelScore(yesterday), 0);
  EXPECT_TRUE(Daily::GetStarCollectDay(march17).empty());
  EXPECT_EQ(Stored(), before);
}

TEST_F(DailyChallengeStrategyTest, GiftsBecomeCollectableWhenTheirCountIsReached) {
  DateTime now{2025, 3, 1, 9, 0, 0, 0, 60};
  Start(now);
  int raised = 0;
  auto sub = Daily::OnUpdateRewardGift().Subscribe([&] { ++raised; });
  // Reads the current day when it is called, as now is captured by reference.
  auto complete = [&] {
    Daily::StartChallenge(now);
    Daily::CompleteChallenge(now, Score::Star1);
  };

  complete();
  EXPECT_FALSE(Daily::HasNewCollect(now));
  NextDay(now);
  complete();
  RewardInfo reward;
  // Two days are completed, which is the count of the first gift.
  ASSERT_TRUE(Daily::TryGetRewardInfo(now, reward));
  EXPECT_EQ(reward, (RewardInfo{5, State::CanCollect}));
  EXPECT_TRUE(Daily::HasNewCollect(now));

  // The third day leaves the first gift waiting and the next one untouched.
  NextDay(now);
  complete();
  // With three days completed no gift is reported here, though the first one still waits in the
  // full list. HasNewCollect and GetRewardInfos are the calls that keep showing it.
  EXPECT_FALSE(Daily::TryGetRewardInfo(now, reward));
  auto rewards = Daily::GetRewardInfos(now);
  EXPECT_EQ(rewards.at(2).collectState, State::CanCollect);
  EXPECT_EQ(rewards.at(10).collectState, State::NeedCollect);

  EXPECT_FALSE(Daily::RewardGift(now, 10));  // not yet earned
  EXPECT_EQ(Daily::GetRewardInfos(now).at(10).collectState, State::NeedCollect);
  EXPECT_TRUE(Daily::RewardGift(now, 2));
  EXPECT_FALSE(Daily::RewardGift(now, 2));  // a second tap pays nothing more
  // Only the successful collection raises the event; the two refused ones do not.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Stored().monthInfo->rewardInfos.at(2).collectState, State::Collected);
  EXPECT_FALSE(Daily::HasNewCollect(now));
}

TEST_F(DailyChallengeStrategyTest, AShortMonthsWholeMonthGiftHasItsLength) {
  // February 2026 has 28 days, so the gift of 50 sits under 28 instead of 31.
  DateTime now{2026, 2, 1, 9, 0, 0, 0, 0};
  Start(now);
  for (int day = 1; day <= 28; ++day) {
    // Read before the day is completed, so on day 28 only 27 days count and the gift is still out
    // of reach.
    auto rewards = Daily::GetRewardInfos(now);
    ASSERT_EQ(rewards.count(28), 1u);
    EXPECT_EQ(rewards.at(28).rewardCount, 50);
    EXPECT_EQ(rewards.at(28).collectState, State::NeedCollect) << "day " << day;
    // A completion counts even when the day was not started first.
    Daily::CompleteChallenge(now, Score::Star3);
    // No step after the last day, because 1 March would replace the calendar the final checks
    // read.
    if (day < 28) NextDay(now);
  }
  EXPECT_EQ(Daily::GetRewardInfos(now).at(28).collectState, State::CanCollect);
  // In the record this gift has a member of its own; GetRewardInfos lists it among the others
  // under the length of the month.
  EXPECT_EQ(Stored().monthInfo->allCompleteReward.collectState, State::CanCollect);
}

TEST_F(DailyChallengeStrategyTest, ANewMonthStartsAFreshCalendarButKeepsTheHistory) {
  DateTime now{2025, 3, 31, 9, 0, 0, 0, 60};
  Start(now);
  Daily::StartChallenge(now);
  Daily::CompleteChallenge(now, Score::Star3);
  NextDay(now);  // 1 April
  DailyChallengeInfo info = Stored();
  EXPECT_EQ(info.monthInfo->time, now);
  EXPECT_EQ(info.monthInfo->dayInfos.size(), 30u);
  // Level 0 was started on 31 March, so the new month carries on with level 1 and does not begin
  // again.
  EXPECT_EQ(info.monthInfo->dayInfos[0]->levelIndex, 1);
  EXPECT_TRUE(Daily::GetStarCollectDay(now).empty());
  // The completed level stays in the history although the calendar that showed it is gone.
  EXPECT_TRUE(info.challengeLevelInfos.at(0).isCompleted);
  EXPECT_EQ(Daily::GetRewardInfos(now).count(30), 1u);
}

TEST_F(DailyChallengeStrategyTest, AClockSetBackAMonthKeepsTheCalendarAndItsCollectedGifts) {
  DateTime now = march17;
  Start(now);
  for (int i = 0; i < 2; ++i) {
    Daily::StartChallenge(now);
    Daily::CompleteChallenge(now, Score::Star3);
    // Steps only after the first pass, leaving now on 18 March with two days completed, enough for
    // the first gift.
    if (i == 0) NextDay(now);
  }
  Daily::RewardGift(now, 2);
  const DailyChallengeInfo before = Stored();

  // 30 days before 18 March is 16 February. If an earlier month opened a new calendar as a later
  // one does, the collected gift would be lost and could be earned again.
  TimeStrategy::UpdateTime(now.AddDays(-30));
  EXPECT_FALSE(Daily::GetDayInfo(now.AddDays(-30)).has_value());
  // The earlier day has no entry, so this completion must not touch the March calendar.
  Daily::CompleteChallenge(now.AddDays(-30), Score::Star3);
  TimeStrategy::UpdateTime(now);
  EXPECT_EQ(Stored().monthInfo, before.monthInfo);
  EXPECT_EQ(Daily::GetStarCollectDay(now), (std::set<int>{17, 18}));
  EXPECT_EQ(Daily::GetRewardInfos(now).at(2).collectState, State::Collected);
  EXPECT_FALSE(Daily::HasNewCollect(now));
}

TEST_F(DailyChallengeStrategyTest, LastPlayIsForgottenOnTheNextDay) {
  DateTime now = march17;
  Start(now);
  Daily::StartChallenge(now);
  // 13:00 on the same day, so only the run changes and not the date.
  Restart(now.AddHours(3));  // same day: kept
  EXPECT_TRUE(Stored().lastChallengeInfo);
  NextDay(now);
  EXPECT_FALSE(Stored().lastChallengeInfo);
}

TEST_F(DailyChallengeStrategyTest, RecordRoundTripsThroughTheStore) {
  DateTime now = march17;
  Start(now);
  Daily::StartChallenge(now);
  Daily::CompleteChallenge(now, Score::Star2);
  NextDay(now);
  Daily::StartChallenge(now);
  Daily::CompleteChallenge(now, Score::Star3);
  Daily::GuideDone();
  // Two days are completed by now, so this collects the first gift and puts a Collected state into
  // the record.
  Daily::RewardGift(now, 2);
  const DailyChallengeInfo before = Stored();

  Restart(now);
  EXPECT_EQ(Stored(), before);
  EXPECT_TRUE(Daily::IsGuideDone());
  EXPECT_EQ(Daily::GetDayLevelScore(now), 3);
  EXPECT_EQ(Daily::GetDayLevelScore(march17), 2);
  EXPECT_EQ(Daily::GetRewardInfos(now).at(2).collectState, State::Collected);

  // Members in their order, integers for the enumerations, null for days not reached.
  const std::string text = Store().GetString(DataManager::kDailyChallengeInfo, "");
  std::vector<std::string> members{"\"totalChallengeCount\":2",
                                   "\"isGuideDone\":true",
                                   "\"challengeLevelInfos\":{\"0\":",
                                   "\"monthInfo\":",
                                   "\"lastChallengeInfo\":",
                                   "\"multiChallengeLevelInfos\":{}",
                                   "\"isMultiGuideDones\":[false,false,false]"};
  // Each search begins where the previous member was found, so the loop checks the order as well
  // as the presence.
  std::size_t at = 0;
  for (const std::string& member : members) {
    std::size_t found = text.find(member, at);
    EXPECT_NE(found, std::string::npos) << member << " in " << text;
    // A missing member leaves the position alone, so it does not make the later ones fail too.
    if (found != std::string::npos) at = found;
  }
  // The first entry is 1 March, before the first start, and is written as null.
  EXPECT_NE(text.find("\"dayInfos\":[null,"), std::string::npos) << text;
  // The gift has been collected, which is stored as 0.
  EXPECT_NE(text.find("\"2\":{\"rewardCount\":5,\"collectState\":0}"), std::string::npos) << text;
}

// Found by the store fuzzer: a gift count far past any integer was undefined behaviour on read.
TEST_F(DailyChallengeStrategyTest, ARecordWithANumberTooBigForItsFieldStartsAFreshCalendar) {
  // The reward count is beyond even an unsigned 64-bit integer, while the rest of the record is
  // well formed.
  Store().SetString(
      DataManager::kDailyChallengeInfo,
      R"({"totalChallengeCount":3,"isGuideDone":true,"monthInfo":{)"
      R"("time":"2025-03-01T09:00:00.0000000+01:00","dayInfos":[],)"
      R"("allCompleteReward":{"rewardCount":59999999999999999990,"collectState":2}}})");
  Start(march17);
  // The record is rejected as a whole and not only the bad field: the total of 3 is gone as well.
  EXPECT_EQ(Stored().totalChallengeCount, 0);
  EXPECT_TRUE(Daily::GetDayInfo(march17).has_value());
  // The rejected record leaves an entry under the prefixed key.
  EXPECT_TRUE(Store().HasKey("corrupt." + std::string(DataManager::kDailyChallengeInfo)));
}

TEST_F(DailyChallengeStrategyTest, ThreeLevelMembersOfAnOlderSaveAreKept) {
  DailyChallengeInfo info;
  // The key is a pair of numbers, written in the text as "3,1".
  info.multiChallengeLevelInfos[{3, 1}] = {march17.AddDays(-3), true};
  info.isMultiGuideDones = {true, false, true};
  DataManager::SaveDailyChallengeInfo(info);
  // Start reads the record and saves it again, so members the daily rules do not change must pass
  // through intact.
  Start(march17);
  DailyChallengeInfo stored = Stored();
  EXPECT_EQ(stored.multiChallengeLevelInfos, info.multiChallengeLevelInfos);
  EXPECT_EQ(stored.isMultiGuideDones, info.isMultiGuideDones);
  EXPECT_NE(Store().GetString(DataManager::kDailyChallengeInfo, "").find("\"3,1\":"),
            std::string::npos);
}

TEST_F(DailyChallengeStrategyTest, AMonthRecordWithTooFewDaysIsPadded) {
  DailyChallengeInfo info;
  // The calendar belongs to March but holds two entries. The 17th needs index 16, so the list has
  // to grow to 31 before today's level is stored.
  info.monthInfo =
      DailyChallengeMonthInfo{march17.AddDays(-2), {std::nullopt, std::nullopt}, {}, {}};
  DataManager::SaveDailyChallengeInfo(info);
  Start(march17);
  EXPECT_EQ(Stored().monthInfo->dayInfos.size(), 31u);
  EXPECT_EQ(TodaysLevel(march17), 0);
}

TEST_F(DailyChallengeStrategyTest, DayLevelIsPlayedWithAMoveLimit) {
  struct Case {
    int target;
    int limit;
  };
  // Each limit is the target plus a fifth, rounded up: 11 gives 13.2 and so 14, 1 gives 1.2 and so
  // 2, while 10 and 5 come out even at 12 and 6. A target of 0 stays 0.
  const Case cases[] = {{11, 14}, {10, 12}, {5, 6}, {1, 2}, {0, 0}};
  Start(march17);
  // The file written below is that of level 0, so the test depends on today having this level.
  ASSERT_EQ(TodaysLevel(march17), 0);
  for (const Case& c : cases) {
    Level level;
    level.mode = Level::LevelMode::Daily;
    level.size = 4;
    level.targetMove = c.target;
    level.maps.emplace(16, TileP{});
    // The same file is rewritten for each case, so a level kept from the previous case would show
    // the wrong limit.
    WriteContent("Daily/World_0/Level_0.json", DataSerialize::Serialize(level));
    engine::Resources::SetContentRoot(ContentDir());
    auto played = Daily::GetDayLevelData(march17);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->targetMove, c.limit) << "target " << c.target;
    // With the limit put in, everything else must match, so the move count is the only thing
    // changed.
    level.targetMove = c.limit;
    EXPECT_EQ(*played, level);
  }
}

TEST_F(DailyChallengeStrategyTest, ShippedDayLevelLoads) {
  Start(march17);
  // No level file is written here, so this reads the content root that is already in place.
  auto level = Daily::GetDayLevelData(march17);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->mode, Level::LevelMode::Daily);
  EXPECT_GT(level->targetMove, 0);
}

TEST_F(DailyChallengeStrategyTest, ButtonShowsFromTheTenthUnlockedLevelAndGuideIsStored) {
  Start(march17);
  // Nine levels are one short. The Star level below makes ten, which shows that the modes are
  // added together.
  Prefs::SetUnlockedLevel("Classic", 0, 9);
  EXPECT_FALSE(Daily::IsShowDailyChallengeButton());
  Prefs::SetUnlockedLevel("Star", 0, 1);
  EXPECT_TRUE(Daily::IsShowDailyChallengeButton());

  EXPECT_FALSE(Daily::IsGuideDone());
  Daily::GuideDone();
  // Read from the store without a pause or restart, as the guide mark has to be written at once.
  EXPECT_TRUE(Stored().isGuideDone);
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
