// Daily reward: when an offer is pending, that asking consumes it, the fixed first offer, the
// weighted draws and a clock set back.
#include "rules/DailyRewardStrategy.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/DayRulesFixture.h"
#include "rules/TimeStrategy.h"

namespace tarvex::Corvane::Strategy {
namespace {

using engine::DateTime;
using Manage::DataManager;
using Reward = DailyRewardStrategy;
using Type = Reward::RewardType;

class DailyRewardStrategyTest : public tarvex::testing::DayRulesFixture<DailyRewardStrategy> {
 protected:
  // The home screen entered at `now`: the clock moves, then the screen asks.
  static bool EnterHome(const DateTime& now) {
    // The clock has to move before the question is asked, because a new day makes an offer pending
    // only once UpdateTime has seen it.
    TimeStrategy::UpdateTime(now);
    return Reward::IsShowDailyReward();
  }
  static void UnlockFive() { Prefs::SetUnlockedLevel("Star", 0, 5); }

  // The last argument is the UTC offset in minutes, so 60 means +01:00. The tests derive later
  // moments from this one with AddDays and AddHours.
  const DateTime monday{2025, 3, 17, 10, 0, 0, 0, 60};
};

// Without Initialize the unlocked levels make no offer, and a draw falls back to three HintItem1
// without raising the stored count.
TEST_F(DailyRewardStrategyTest, NothingBeforeInitialize) {
  UnlockFive();
  DataManager::CreatePrefKey("show_daily_reward");
  EXPECT_FALSE(Reward::IsShowDailyReward());
  Reward::RewardTypes types;
  Reward::GetRewardTypes(types);
  EXPECT_EQ(types, (Reward::RewardTypes{Type::HintItem1, Type::HintItem1, Type::HintItem1}));
  EXPECT_EQ(DataManager::LoadShowDailyRewardCount(), 0);
}

// The level condition is looked at when a run starts. All three moments fall on 17 March, so the
// offer after the restart can't come from a new day.
TEST_F(DailyRewardStrategyTest, FirstOfferWaitsForTheNextStartAfterFiveLevels) {
  Start(monday);
  EXPECT_FALSE(Reward::IsShowDailyReward());
  UnlockFive();  // passed during this run: nothing yet
  EXPECT_FALSE(EnterHome(monday.AddHours(1)));
  Restart(monday.AddHours(2));
  EXPECT_TRUE(Reward::IsShowDailyReward());
  EXPECT_FALSE(Reward::IsShowDailyReward());  // consumed, shown or not
}

// No levels are unlocked here, so the day change alone makes the offer. Once taken on the 18th it
// stays taken across a restart, and the jump to the 20th brings a single new one.
TEST_F(DailyRewardStrategyTest, OneOfferPerNewDayEvenWithFewLevels) {
  Start(monday);
  EXPECT_TRUE(EnterHome(monday.AddDays(1)));
  EXPECT_FALSE(EnterHome(monday.AddDays(1).AddHours(3)));
  Restart(monday.AddDays(1).AddHours(5));
  EXPECT_FALSE(Reward::IsShowDailyReward());
  EXPECT_TRUE(EnterHome(monday.AddDays(3)));
}

// A date that merely differs from the last one is not enough. After the offer of the 18th, going
// back to the 17th and on to the 18th gives nothing, and the 19th is the next day that does.
TEST_F(DailyRewardStrategyTest, AClockSetBackNeverOffersADayTwice) {
  Start(monday);
  EXPECT_TRUE(EnterHome(monday.AddDays(1)));
  EXPECT_FALSE(EnterHome(monday));             // back a day
  EXPECT_FALSE(EnterHome(monday.AddDays(1)));  // and forward again
  EXPECT_TRUE(EnterHome(monday.AddDays(2)));
}

TEST_F(DailyRewardStrategyTest, TheFirstDrawIsFixedAndEveryDrawIsCounted) {
  Start(monday);
  Reward::RewardTypes types;
  Reward::GetRewardTypes(types);
  // The stored count is still 0 here, which selects the fixed offer. Drawing raises the count even
  // though nobody asked whether an offer was pending.
  EXPECT_EQ(types, (Reward::RewardTypes{Type::HintItem2, Type::Gem10, Type::Gem5}));
  Reward::GetRewardTypes(types);
  EXPECT_EQ(DataManager::LoadShowDailyRewardCount(), 2);
  // Once drawn, five unlocked levels no longer make an offer at start-up.
  UnlockFive();
  Restart(monday.AddHours(1));
  EXPECT_FALSE(Reward::IsShowDailyReward());
}

TEST_F(DailyRewardStrategyTest, DrawsFollowTheirWeights) {
  Start(monday);
  // A count of 1 puts the fixed first offer behind us, so that each pass of the loop is a weighted
  // draw.
  DataManager::SaveShowDailyRewardCount(1);
  engine::Random::Seed(14);
  constexpr int kDraws = 20000;
  std::map<Type, int> first, second;
  for (int i = 0; i < kDraws; ++i) {
    Reward::RewardTypes types;
    Reward::GetRewardTypes(types);
    ++first[types[0]];
    // The second and third slots share one set of weights and are pooled, which gives 40000
    // samples and explains the 2 * kDraws divisor below.
    ++second[types[1]];
    ++second[types[2]];
  }
  const std::map<Type, double> firstShare{{Type::HintItem1, 0.20}, {Type::HintItem2, 0.35},
                                          {Type::Gem3, 0.10},      {Type::Gem5, 0.30},
                                          {Type::Gem10, 0.05}};
  // These shares are fifteenths: 1, 4, 1, 4 and 5 out of 15.
  const std::map<Type, double> otherShare{{Type::HintItem1, 0.0667}, {Type::HintItem2, 0.2667},
                                          {Type::Gem3, 0.0667},      {Type::Gem5, 0.2667},
                                          {Type::Gem10, 0.3333}};
  for (const auto& [type, share] : firstShare) {
    SCOPED_TRACE(static_cast<int>(type));
    // The tolerance is absolute: a share of 0.20 expects 4000 of 20000 draws and passes within
    // about 300 of that.
    EXPECT_NEAR(first[type] / double(kDraws), share, 0.015);
    EXPECT_NEAR(second[type] / double(2 * kDraws), otherShare.at(type), 0.015);
  }
  // Indexing the maps above adds entries only for the listed types, so a HintItem3 entry could
  // exist only if one had been drawn.
  EXPECT_EQ(first.count(Type::HintItem3) + second.count(Type::HintItem3), 0u);
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
