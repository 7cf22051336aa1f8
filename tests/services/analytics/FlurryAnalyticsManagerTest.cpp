/*
 * Tests how game events reach the analytics and attribution services. The manager queues what is
 * logged and sends it only after CancelLocked and a frame, or at a pause; two recorders then write
 * it to sent_. AdjustStrategy counts passes and ads, and those counts decide whether a level
 * milestone is reported as earned. Services must be installed before Start, which hands them their
 * key and token.
 */
#include "services/analytics/FlurryAnalyticsManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "rules/RulesStoreFixture.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex {
namespace {

using Corvane::Strategy::AdjustStrategy;
using Mode = Level::LevelMode;

// Lives in the fixture because SetServices takes ownership of the recorders; they write here
// through a reference, and tests read the results from it.
struct Sent {
  std::vector<std::string> events;  // "Name key=value ..."
  std::vector<std::string> tracked;
  std::string analyticsKey;
  std::string attributionToken;
};

class RecordingAnalytics : public Corvane::Manage::AnalyticsService {
 public:
  explicit RecordingAnalytics(Sent& sent) : sent_(sent) {}
  void Start(const std::string& key) override { sent_.analyticsKey = key; }
  void LogEvent(const std::string& name) override { sent_.events.push_back(name); }
  void LogEvent(const std::string& name, const Parameters& parameters) override {
    std::string line = name;
    // One string per event makes order and content comparable together: "VideoSource
    // Source=Store2" is a name and one pair.
    for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
    sent_.events.push_back(line);
  }

 private:
  Sent& sent_;
};

class RecordingAttribution : public Corvane::Manage::AttributionService {
 public:
  explicit RecordingAttribution(Sent& sent) : sent_(sent) {}
  void Start(const std::string& token) override { sent_.attributionToken = token; }
  void TrackEvent(const std::string& token) override { sent_.tracked.push_back(token); }

 private:
  Sent& sent_;
};

class FlurryAnalyticsManagerTest : public testing::RulesStoreFixture {
 protected:
  void SetUp() override {
    RulesStoreFixture::SetUp();
    engine::Log::SetQuiet(true);
    previous_ = engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors_.push_back(line);
    });
    FlurryAnalyticsManager::SetServices(std::make_unique<RecordingAnalytics>(sent_),
                                        std::make_unique<RecordingAttribution>(sent_));
  }
  void TearDown() override {
    engine::Log::SetListener(previous_);
    RulesStoreFixture::TearDown();
  }

  // The version code is stored before anything is initialised. 27 is new enough for milestones and
  // 26 is not, as the old-install test shows.
  void Start(int installVersionCode = 27) {
    CPlayerPrefs::SetInt("install_version_code", installVersionCode);
    Corvane::Manage::AnalyticsSettings settings;
    settings.attributionToken = "t4wdnv8lcye6";
    settings.milestoneTokens = {{"levelcomplete15", "k3vbpa"}};
    FlurryAnalyticsManager::Initialize("ios", "android", settings);
    AdjustStrategy::Initialize();
  }

  // Home has been reached: what is queued goes out at the next frame.
  void Deliver() {
    // Lifts the hold first; an update before this call sends nothing, and the update after it
    // empties the queue.
    FlurryAnalyticsManager::CancelLocked();
    InvokeController::Instance().Update();
  }

  // Plays `passes` Classic levels and shows `ads` ads, then passes the 15th Classic level.
  void PassFifteenth(int passes, int ads) {
    for (int i = 0; i < passes; ++i) AdjustStrategy::AddPassed(Mode::Classic, i + 1);
    for (int i = 0; i < ads; ++i) AdjustStrategy::AddAds(Mode::Classic, 3);
    // Levels count from zero here, so 14 is the 15th level. This is a pass too: with `passes` at
    // 10, eleven are recorded by the time the milestone is checked.
    AdjustStrategy::AddPassed(Mode::Classic, 14);
    FlurryAnalyticsManager::LogAdjustLevelComplete(Mode::Classic, 14);
  }

  Sent sent_;
  std::vector<std::string> errors_;
  engine::Log::Listener previous_;
};

TEST_F(FlurryAnalyticsManagerTest, GroupsCutLevelsByNinetyFiveAndDaysByThirty) {
  struct Case {
    int n;
    const char* group;
  };
  // Both sides of each edge. Groups follow (n - 1) / 95 + 1 in whole numbers: 95 gives 1, 96 gives
  // 2, 191 gives 3.
  for (const Case& c : {Case{1, "group1"}, Case{95, "group1"}, Case{96, "group2"},
                        Case{190, "group2"}, Case{191, "group3"}}) {
    EXPECT_EQ(FlurryAnalyticsManager::GetGroup(c.n), c.group) << c.n;
  }
  // The same with 30 days to a group: 31 gives 2 and 270 gives 9. Past the ninth group every day
  // falls under "other".
  for (const Case& c : {Case{1, "daygroup_1"}, Case{30, "daygroup_1"}, Case{31, "daygroup_2"},
                        Case{270, "daygroup_9"}, Case{271, "daygroup_other"}}) {
    EXPECT_EQ(FlurryAnalyticsManager::GetDayGroup(c.n), c.group) << c.n;
  }
}

TEST_F(FlurryAnalyticsManagerTest, EventsWaitInTheQueueUntilHomeAndGoOutInOrder) {
  Start();
  EXPECT_EQ(sent_.analyticsKey, "android");
  EXPECT_EQ(sent_.attributionToken, "t4wdnv8lcye6");
  FlurryAnalyticsManager::LogPageLoading();
  FlurryAnalyticsManager::LogVideoSource(RewardRequestSource::Shop2);
  // Several frames pass to show that the hold, not a missing update, keeps the events back.
  for (int frame = 0; frame < 3; ++frame) InvokeController::Instance().Update();
  EXPECT_TRUE(sent_.events.empty()) << "nothing may leave before the home screen";
  Deliver();
  EXPECT_EQ(sent_.events, (std::vector<std::string>{"PageLoading", "VideoSource Source=Store2"}));
}

TEST_F(FlurryAnalyticsManagerTest, APauseDeliversWhatIsHeldAndEventsBeforeStartAreDropped) {
  FlurryAnalyticsManager::LogPageGame();
  // Nothing is initialised yet, so the event is dropped with an error. It is not kept for later
  // either: the final list holds only the one logged after Start.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "FlurryAnalyticsManager uninitialized.\nEventName: PageGame");
  Start();
  FlurryAnalyticsManager::LogPageGame();
  // CancelLocked was never called, so the pause itself overrides the hold and sends the queue.
  InvokeController::Instance().OnPause();
  EXPECT_EQ(sent_.events, std::vector<std::string>{"PageGame"});
}

TEST_F(FlurryAnalyticsManagerTest, LevelPassEventsCarryTheModeTheGroupAndTheLevelVersion) {
  Start();
  CPlayerPrefs::SetString("level_version", "2.0");
  FlurryAnalyticsManager::LogEventLevelPassed(Mode::Star, 96);
  FlurryAnalyticsManager::LogLevelPassedNew(Mode::Star, 96);
  // From here the event name carries the level version, whereas 2.0 above gives the plain "New"
  // name. Level 96 lies in group2 and level 3 in group1.
  CPlayerPrefs::SetString("level_version", "2.1");
  FlurryAnalyticsManager::LogLevelPassedNew(Mode::Star, 3);
  FlurryAnalyticsManager::LogLevelPassedFullStar(Mode::Moving, 3);
  FlurryAnalyticsManager::LogFullAdsInstallDay(InterstitialRequestSource::AppFocus, 31);
  Deliver();
  // Read from Config, so the expected text follows the install version in force. Day 31 lies in
  // daygroup_2, and AppFocus is reported as "Return".
  const std::string version = "V" + Config::GetInstallVersion();
  EXPECT_EQ(sent_.events, (std::vector<std::string>{
                              "StarLevelPassed level=96",
                              "StarLevelPassedNew group2=96",
                              "StarLevelPassed_Level_Version_2.1 group1=3",
                              "MovingLevelFullStarPassed group1=3",
                              "FullAds_InstallDay " + version + "_daygroup_2=Return_day_31",
                          }));
}

TEST_F(FlurryAnalyticsManagerTest, TheFifteenthLevelMilestoneNeedsTenPassesAndTwoAds) {
  struct Case {
    const char* name;
    int ads;
    std::vector<std::string> events;
    std::vector<std::string> tracked;
  };
  // Both cases have passes enough, so the ads decide: two earn the milestone and its token, while
  // one gives "no", a second event naming the shortfall, and no tracked token.
  const Case cases[] = {
      {"enough play", 2, {"AdjustStatus levelcomplete15=yes"}, {"k3vbpa"}},
      {"one ad short",
       1,
       {"AdjustStatus levelcomplete15=no", "MaybeCheat levelcomplete15=adsnotenough"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    PassFifteenth(10, c.ads);
    // Handled once: the same level again tries nothing.
    FlurryAnalyticsManager::LogAdjustLevelComplete(Mode::Classic, 14);
    Deliver();
    EXPECT_EQ(sent_.events, c.events);
    EXPECT_EQ(sent_.tracked, c.tracked);
    // The level is marked as handled whether or not the milestone was earned, and the per-mode
    // counts are emptied, so counting for the next milestone starts at zero.
    EXPECT_EQ(AdjustStrategy::Info().levelPassProgress, 14);
    EXPECT_TRUE(AdjustStrategy::Info().modeProgress.empty());
    sent_ = {};
    NewRun();
    // A record left in the store could be read by the next Start, and level 14 would then count as
    // already handled.
    Store().DeleteAll();
    FlurryAnalyticsManager::SetServices(std::make_unique<RecordingAnalytics>(sent_),
                                        std::make_unique<RecordingAttribution>(sent_));
  }
}

TEST_F(FlurryAnalyticsManagerTest, OldInstallsAndOtherLevelsReportNoMilestone) {
  // The play that follows would earn the milestone, so only the old version code can hold it back.
  Start(26);
  PassFifteenth(10, 2);
  Deliver();
  EXPECT_TRUE(sent_.events.empty());
  NewRun();
  FlurryAnalyticsManager::SetServices(std::make_unique<RecordingAnalytics>(sent_),
                                      std::make_unique<RecordingAttribution>(sent_));
  Start(27);
  // 15 is the 16th level and no milestone; the neighbouring 14 would be one.
  FlurryAnalyticsManager::LogAdjustLevelComplete(Mode::Classic, 15);
  Deliver();
  EXPECT_TRUE(sent_.events.empty());
  EXPECT_TRUE(sent_.tracked.empty());
}

TEST_F(FlurryAnalyticsManagerTest, NeededCountsByMilestone) {
  // Pairs are passes, then ads. The argument is the zero-based level, so 14 belongs to
  // "levelcomplete15" and 29 to "levelcomplete30".
  EXPECT_EQ(AdjustStrategy::GetNeedCount(14), std::make_pair(10, 2));
  EXPECT_EQ(AdjustStrategy::GetNeedCount(29), std::make_pair(10, 2));
  EXPECT_EQ(AdjustStrategy::GetNeedCount(59), std::make_pair(20, 5));
  EXPECT_EQ(AdjustStrategy::GetNeedCount(149), std::make_pair(50, 10));
  EXPECT_EQ(AdjustStrategy::GetNeedCount(249), std::make_pair(60, 10));
  EXPECT_EQ(AdjustStrategy::GetNeedCount(749), std::make_pair(150, 30));
  std::string message;
  // This test never calls Start, so the check refuses and gives the reason in `message`.
  EXPECT_FALSE(AdjustStrategy::CheckEvent(Mode::Classic, 14, message));
  EXPECT_EQ(message, "Uninitialized");
}

TEST_F(FlurryAnalyticsManagerTest, TheAttributionRecordIsWrittenAtPauseAndReadNextRun) {
  Start();
  PassFifteenth(10, 2);
  // Counted after the milestone emptied the per-mode counts, so the record holds a handled level
  // and one fresh Star pass to read back.
  AdjustStrategy::AddPassed(Mode::Star, 20);
  InvokeController::Instance().OnPause();
  Reopen();
  NewRun();
  // Nothing is played in this run, so both values below have to come from the record written at
  // the pause.
  AdjustStrategy::Initialize();
  EXPECT_EQ(AdjustStrategy::Info().levelPassProgress, 14);
  EXPECT_EQ(AdjustStrategy::Info().modeProgress.at(Mode::Star).passedCount, 1);
}

}  // namespace
}  // namespace tarvex
