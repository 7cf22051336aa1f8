/*
 * Checks the game's day clock: the first-run event, the date-change event, the days since
 * installation and the count of launch days. Each test plays runs over one data directory, where
 * Initialize restores the stored time and UpdateTime then moves it to now and reports a changed
 * date. The launch-day count belongs to the achievement rules, which must be started before the
 * clock to hear of its events. Event times are collected in vectors that the tests compare.
 */
#include "rules/TimeStrategy.h"

#include <vector>

#include <gtest/gtest.h>

#include "persistence/DataManager.h"
#include "rules/AchievementStrategy.h"
#include "rules/RulesStoreFixture.h"

namespace tarvex::Corvane::Strategy {
namespace {

using engine::DateTime;
using Manage::DataManager;

class TimeStrategyTest : public tarvex::testing::RulesStoreFixture {
 protected:
  void SetUp() override { RulesStoreFixture::SetUp(); }
  void TearDown() override { RulesStoreFixture::TearDown(); }

  // One start of the game: a new process over the same data dir.
  // The launch days are the achievements' counter, which starts before the clock.
  void Start(const DateTime& now) {
    NewRun();
    Reopen();
    AchievementStrategy::Initialize();
    // Subscribing comes before the clock starts, or the events raised during start-up would be
    // missed.
    firstTime_ =
        TimeStrategy::OnFirstTime().Subscribe([this](const DateTime& t) { firsts.push_back(t); });
    dateChanged_ = TimeStrategy::OnDateChanged().Subscribe(
        [this](const DateTime& t) { changes.push_back(t); });
    TimeStrategy::Initialize(now);
    TimeStrategy::UpdateTime(now);
  }
  // The home screen entered again; the screen start flushes the store.
  void EnterHome(const DateTime& now) {
    TimeStrategy::UpdateTime(now);
    Store().Save();
  }
  int InstallDays() {
    int day = -1;
    EXPECT_TRUE(TimeStrategy::TryGetInstallDays(day));
    return day;
  }

  // Start does not clear these, so they add up over several runs until a test empties them.
  std::vector<DateTime> firsts, changes;
  engine::Subscription firstTime_, dateChanged_;
};

// The first run raises the first-time event but no date change, yet it already counts as launch
// day 1 and install day 1. Two minutes later both are 2, and the event carries the full time, not
// midnight.
TEST_F(TimeStrategyTest, FirstRunJustBeforeMidnightThenHomeAfterIt) {
  Start(DateTime(2024, 3, 5, 23, 59));
  EXPECT_EQ(firsts.size(), 1u);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 1);
  EXPECT_EQ(InstallDays(), 1);
  EXPECT_EQ(DataManager::LoadInstallTime(), DateTime(2024, 3, 5, 23, 59));

  EnterHome(DateTime(2024, 3, 6, 0, 1));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], DateTime(2024, 3, 6, 0, 1));
  EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 2);
  EXPECT_EQ(InstallDays(), 2);

  EnterHome(DateTime(2024, 3, 6, 18, 0));  // same day again: nothing new
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 2);
}

TEST_F(TimeStrategyTest, RestartsAcrossDays) {
  struct Case {
    const char* name;
    DateTime first, second;
    std::size_t changes;
    int installDays;
  };
  const Case cases[] = {
      {"same day", DateTime(2024, 3, 5, 8), DateTime(2024, 3, 5, 22), 0, 1},
      {"next day, fewer than 24 hours", DateTime(2024, 3, 5, 22), DateTime(2024, 3, 6, 7), 1, 2},
      {"skipped month end", DateTime(2024, 4, 30, 12), DateTime(2024, 5, 2, 9), 1, 3},
      {"clock set back a day", DateTime(2024, 3, 5, 12), DateTime(2024, 3, 4, 12), 1, 0},
  };
  // Install days are the calendar span plus one: 30 April to 2 May gives 2 + 1 = 3, and a clock
  // set back a day gives -1 + 1 = 0. Going back still counts as a date change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the store makes the first Start below an installation's first run again.
    Store().DeleteAll();
    firsts.clear();
    changes.clear();
    Start(c.first);
    Start(c.second);
    EXPECT_EQ(firsts.size(), 1u);  // only the installation's first run
    EXPECT_EQ(changes.size(), c.changes);
    EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 1 + static_cast<int>(c.changes));
    EXPECT_EQ(TimeStrategy::Time(), c.second);
    EXPECT_EQ(InstallDays(), c.installDays);
  }
}

// All five jumps change the date, so counting changes would end at 6. The distinct days are 5
// March, 6 March and 6 February, hence 3, and 7 March makes 4.
TEST_F(TimeStrategyTest, LaunchDaysCountDistinctDaysHoweverTheClockJumps) {
  Start(DateTime(2024, 3, 5, 8));
  for (const DateTime& t :
       {DateTime(2024, 3, 6, 8), DateTime(2024, 2, 6, 8), DateTime(2024, 3, 6, 9),
        DateTime(2024, 2, 6, 9), DateTime(2024, 3, 6, 10)}) {
    EnterHome(t);
  }
  EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 3);
  EnterHome(DateTime(2024, 3, 7, 8));
  EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 4);
}

TEST_F(TimeStrategyTest, RestoresTheLastUpdateAtInitialize) {
  Start(DateTime(2024, 3, 5, 8));
  EnterHome(DateTime(2024, 3, 5, 9, 30));
  // Start is not used here because its UpdateTime would overwrite the restored time that this test
  // looks at.
  NewRun();
  Reopen();
  std::vector<DateTime> inits;
  auto sub = TimeStrategy::OnTimeInit().Subscribe([&](const DateTime& t) { inits.push_back(t); });
  TimeStrategy::Initialize(DateTime(2024, 3, 7, 10));
  // Initialize was given 7 March but shows the stored 5 March, 9:30, and the init event carries
  // that same time.
  EXPECT_EQ(TimeStrategy::Time(), DateTime(2024, 3, 5, 9, 30));
  EXPECT_EQ(inits, (std::vector<DateTime>{DateTime(2024, 3, 5, 9, 30)}));
}

TEST_F(TimeStrategyTest, NothingHappensOutsideItsLifecycle) {
  int day = -1;
  EXPECT_FALSE(TimeStrategy::TryGetInstallDays(day));
  // A failed call still writes its output, replacing -1 with 0.
  EXPECT_EQ(day, 0);

  TimeStrategy::UpdateTime(DateTime(2024, 3, 5));  // before Initialize: ignored
  EXPECT_FALSE(TimeStrategy::IsInitialized());
  EXPECT_FALSE(Store().HasKey("strategy_time"));

  Start(DateTime(2024, 3, 5, 12));
  // Had this call counted, the time would have moved to 9 March or the first-time event would have
  // come twice.
  TimeStrategy::Initialize(DateTime(2024, 3, 9, 12));  // a second Initialize: ignored
  EXPECT_EQ(firsts.size(), 1u);
  EXPECT_EQ(TimeStrategy::Time(), DateTime(2024, 3, 5, 12));
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
