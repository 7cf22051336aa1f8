// Achievements: the counters fed by play, the ladders and their endless continuation, claims
// paying one rung at a time, and the stored record.
#include "rules/AchievementStrategy.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/DateTime.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/CurrencyController.h"
#include "rules/DayRulesFixture.h"
#include "rules/TimeStrategy.h"

namespace tarvex::Corvane::Strategy {
namespace {

using engine::DateTime;
using Manage::DataManager;
using Type = AchievementType;
using Item = CurrencyController::Item;

class AchievementStrategyTest : public tarvex::testing::DayRulesFixture<AchievementStrategy> {
 protected:
  // The current rung of a ladder, as its target and reward.
  static AchievementTargetInfo Target(Type type) {
    auto [progress, target] = AchievementStrategy::GetAchievementItemInfo(type);
    // ASSERT needs a function returning void, so a missing target is reported here and value_or
    // supplies a default one. The caller's comparison can then go on without reading an empty
    // optional.
    EXPECT_TRUE(target.has_value());
    return target.value_or(AchievementTargetInfo{});
  }
  // The screen's claim: pay, then one rung up.
  static void Claim(Type type) {
    // Pay before moving up: the reward comes from the current rung. In the other order the first
    // launch-day claim would pay the 10 of rung {2, 10} instead of the 5 of {1, 5}.
    AchievementStrategy::RewardAchievement(type);
    AchievementStrategy::UpdateAchievementTargetInfo(type);
  }

  const DateTime install{2025, 3, 17, 10, 0, 0, 0, 60};
};

TEST_F(AchievementStrategyTest, EverythingIsNeutralBeforeInitialize) {
  AchievementStrategy::AddHintUse(3);
  AchievementStrategy::AddStarCollect(Level::LevelMode::Star, 20);
  Claim(Type::LaunchDay);
  // Unlocks a level so that the hidden button below is due to the missing Initialize. Once
  // started, an unlocked level is enough to show it.
  Prefs::SetUnlockedLevel("Classic", 0, 3);

  EXPECT_EQ(DataManager::LoadTotalHintUseCount(), 0);
  EXPECT_EQ(DataManager::LoadCollectStarCount(Level::LevelMode::Star), 0);
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(Type::LaunchDay), 0);
  EXPECT_FALSE(AchievementStrategy::GetAchievementItemInfo(Type::LaunchDay).second);
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 0);
  EXPECT_FALSE(AchievementStrategy::IsShowAchievementButton());
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
}

TEST_F(AchievementStrategyTest, FreshInstallClaimsTheFirstLaunchDayOnceAndMovesOn) {
  Start(install);
  auto [progress, target] = AchievementStrategy::GetAchievementItemInfo(Type::LaunchDay);
  EXPECT_EQ(progress, 1);
  // Target 1 with a reward of 5. The install day is already launch day 1, so this rung is complete
  // at once.
  EXPECT_EQ(target, (AchievementTargetInfo{1, 5}));
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 1);

  const int before = CurrencyController::GetBalance();
  Claim(Type::LaunchDay);
  EXPECT_EQ(CurrencyController::GetBalance(), before + 5);
  EXPECT_EQ(Target(Type::LaunchDay), (AchievementTargetInfo{2, 10}));
  // Progress is still 1 and the new target is 2, so nothing is left to claim.
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 0);

  // The next day counts a launch day and reaches the next rung.
  TimeStrategy::UpdateTime(install.AddDays(1));
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(Type::LaunchDay), 2);
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 1);
}

TEST_F(AchievementStrategyTest, LaddersClimbOneRungPerClaimAndContinueWithTheirStep) {
  Start(install);
  struct Case {
    Type type;
    // The last target before the ladder continues by a fixed step.
    int lastRung;
    std::vector<AchievementTargetInfo> after;  // the rungs that follow the last one
  };
  // Past the last rung the target grows by the same step and the reward stays put: launch days by
  // 5 (30, 35, 40, 45), hints by 15 (25, 40, 55), gems by 30 and stars by 60.
  const Case cases[] = {
      {Type::LaunchDay, 30, {{35, 50}, {40, 50}, {45, 50}}},
      {Type::HintUse, 25, {{40, 20}, {55, 20}}},
      {Type::GemInVideo, 50, {{80, 2}, {110, 2}}},
      {Type::StarCollectClassic, 120, {{180, 2}, {240, 2}}},
      {Type::StarCollectMoving, 120, {{180, 2}}},
  };
  // Nothing has been played here: UpdateAchievementTargetInfo moves up whatever the progress, and
  // checking that a rung is reached is left to its caller.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    while (Target(c.type).target < c.lastRung) AchievementStrategy::UpdateAchievementTargetInfo(c.type);
    // The loop stops at the first target not below lastRung, so this also catches a ladder that
    // skips over it.
    EXPECT_EQ(Target(c.type).target, c.lastRung);
    for (const AchievementTargetInfo& next : c.after) {
      AchievementStrategy::UpdateAchievementTargetInfo(c.type);
      EXPECT_EQ(Target(c.type), next);
    }
  }
}

TEST_F(AchievementStrategyTest, StarsFarAheadPayEachRungItsOwnReward) {
  Start(install);
  AchievementStrategy::AddStarCollect(Level::LevelMode::Star, 70);
  // Counts achievements with something to claim, not rungs: 70 stars are enough for three rungs
  // but add just one.
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 2);  // the launch day and the stars
  const int items = CurrencyController::ItemCount(Item::Hint);
  // Each of the three claims pays one hint and moves up one rung. The next target is 120, above
  // the 70 collected, so only the launch day remains complete.
  for (int claim = 0; claim < 3; ++claim) Claim(Type::StarCollectStar);
  EXPECT_EQ(CurrencyController::ItemCount(Item::Hint), items + 3);
  auto [progress, target] = AchievementStrategy::GetAchievementItemInfo(Type::StarCollectStar);
  EXPECT_EQ(progress, 70);
  EXPECT_EQ(target, (AchievementTargetInfo{120, 2}));
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 1);
}

TEST_F(AchievementStrategyTest, CountersFollowTheirOwnModeAndAnnounceEveryChange) {
  Start(install);
  int changes = 0;
  auto sub = AchievementStrategy::OnAchievementProgressChanged().Subscribe([&] { ++changes; });
  AchievementStrategy::AddHintUse(1);
  AchievementStrategy::AddGemInVideo(5);
  AchievementStrategy::AddStarCollect(Level::LevelMode::Rotation, 2);
  AchievementStrategy::AddStarCollect(Level::LevelMode::Daily, 3);  // no achievement of its own
  // Four calls but three announcements: stars from Daily are dropped, and the check at the end
  // shows they are not stored either.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(Type::HintUse), 1);
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(Type::GemInVideo), 5);
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(Type::StarCollectRotation), 2);
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(Type::StarCollectClassic), 0);
  EXPECT_EQ(DataManager::LoadCollectStarCount(Level::LevelMode::Daily), 0);
}

TEST_F(AchievementStrategyTest, AClaimSurvivesAKilledProcess) {
  Start(install);
  Claim(Type::LaunchDay);
  // Killed without the pause save: the rung paid is still behind the player.
  Restart(install.AddHours(1), false);
  // Finding the second rung after an unsaved exit means the claim itself stores the record.
  EXPECT_EQ(Target(Type::LaunchDay), (AchievementTargetInfo{2, 10}));
  EXPECT_EQ(AchievementStrategy::CheckChievementComplete(), 0);
}

TEST_F(AchievementStrategyTest, ADamagedRecordIsKeptAsideAndTheLaddersStartAgain) {
  // JSON cut off in the middle. It has to be in place before Start, which loads the record.
  Store().SetString("achievement_info", "{\"infoMap\":{\"LaunchDay\":");
  Start(install);
  // Back at the first rung, as on a fresh install, while the damaged text moves to the corrupt.
  // key.
  EXPECT_EQ(Target(Type::LaunchDay), (AchievementTargetInfo{1, 5}));
  EXPECT_TRUE(Store().HasKey("corrupt.achievement_info"));
}

TEST_F(AchievementStrategyTest, ButtonShowsOnceALevelIsUnlocked) {
  Start(install);
  EXPECT_FALSE(AchievementStrategy::IsShowAchievementButton());
  // One unlocked level in a single mode is enough, and it need not be Classic.
  Prefs::SetUnlockedLevel("Moving", 0, 1);
  EXPECT_TRUE(AchievementStrategy::IsShowAchievementButton());
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
