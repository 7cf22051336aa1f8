/*
 * Turns game events into named analytics events and reports level milestones to attribution.
 * Initialize must come first: it fills in missing services, starts them and sets the log lock. The
 * Log helpers build a name and parameters and end in the Log overload that queues the work; Send
 * later passes it to the analytics service. Milestones take a second path, where AdjustStrategy
 * judges the play behind them and a token is tracked directly, not through the queue.
 */
#include "services/analytics/FlurryAnalyticsManager.h"

#include <array>
#include <atomic>
#include <utility>

#include <fmt/format.h>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "persistence/Config.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/analytics/FlurryLogInvokeData.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/LocalAttributionService.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Manage {
namespace {
using Strategy::AdjustStrategy;

constexpr int kGroupSize = 95;
constexpr int kDayGroupSize = 30;
constexpr int kLastDayGroupStart = 270;
// Installs from before this version code never report milestones.
constexpr int kMilestoneVersionCode = 26;

// The level is a zero-based index while the name counts from one, so 14 goes with
// "levelcomplete15". The names are also the keys looked up in milestoneTokens.
struct Milestone {
  int level;
  const char* name;
};
constexpr std::array<Milestone, 7> kMilestones = {{{14, "levelcomplete15"},
                                                   {29, "levelcomplete30"},
                                                   {59, "levelcomplete60"},
                                                   {149, "levelcomplete150"},
                                                   {249, "levelcomplete250"},
                                                   {499, "levelcomplete500"},
                                                   {749, "levelcomplete750"}}};

struct State {
  // Read by queue passes that may race with the home screen clearing it.
  std::atomic<bool> logLocked{false};
  bool isInitialized = false;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<AttributionService> attribution;
  AnalyticsSettings settings;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

void Send(const std::string& eventName, const FlurryAnalyticsManager::Parameters& parameters) {
  State& s = S();
  // The service is looked up when the queued work runs, so an event is dropped if there is none by
  // then.
  if (!s.analytics) return;
  if (parameters.empty()) {
    s.analytics->LogEvent(eventName);
    engine::Log::Info("Flurry: {}", eventName);
    return;
  }
  s.analytics->LogEvent(eventName, parameters);
  std::string pairs;
  for (const auto& [key, value] : parameters) {
    // The separator goes before each pair but the first, giving "a: 1, b: 2" in the log.
    if (!pairs.empty()) pairs += ", ";
    pairs += key + ": " + value;
  }
  engine::Log::Info("Flurry: {} {}", eventName, pairs);
}

}  // namespace

// Call before Initialize, which starts the services it finds and creates local ones only for empty
// slots. Services set afterwards are not started here.
void FlurryAnalyticsManager::SetServices(std::unique_ptr<AnalyticsService> analytics,
                                         std::unique_ptr<AttributionService> attribution) {
  S().analytics = std::move(analytics);
  S().attribution = std::move(attribution);
}

void FlurryAnalyticsManager::Initialize(const std::string& iosKey, const std::string& androidKey) {
  Initialize(iosKey, androidKey, AnalyticsSettings::Load());
}

// The first key is ignored; the analytics service is started with the second one.
void FlurryAnalyticsManager::Initialize(const std::string&, const std::string& androidKey,
                                        const AnalyticsSettings& settings) {
  State& s = S();
  // A repeated call is logged as an error and leaves the services, settings and lock as they are.
  if (s.isInitialized) {
    engine::Log::Error("FlurryAnalyticsManager initialized.");
    return;
  }
  if (!s.analytics) s.analytics = std::make_unique<LocalAnalyticsService>();
  if (!s.attribution) s.attribution = std::make_unique<LocalAttributionService>();
  s.settings = settings;
  s.analytics->Start(androidKey);
  s.attribution->Start(settings.attributionToken);
  s.isInitialized = true;
  // Logging begins locked until CancelLocked is called. Log does not look at the lock, so events
  // can be queued in the meantime.
  SetLogLocked(true);
}

bool FlurryAnalyticsManager::IsInitialized() { return S().isInitialized; }

bool FlurryAnalyticsManager::LogLocked() { return S().logLocked.load(); }
void FlurryAnalyticsManager::SetLogLocked(bool locked) { S().logLocked.store(locked); }
void FlurryAnalyticsManager::CancelLocked() { SetLogLocked(false); }

// Groups hold 95 levels, counted from 1: level 95 is in group1 and level 96 in group2.
std::string FlurryAnalyticsManager::GetGroup(int n) {
  return fmt::format("group{}", (n - 1) / kGroupSize + 1);
}

// Groups hold 30 days, counted from 1: day 30 gives daygroup_1, day 31 daygroup_2 and day 270
// daygroup_9. From day 271 on the result is daygroup_other.
std::string FlurryAnalyticsManager::GetDayGroup(int day) {
  if (day - 1 >= kLastDayGroupStart) return "daygroup_other";
  return fmt::format("daygroup_{}", (day - 1) / kDayGroupSize + 1);
}

std::string FlurryAnalyticsManager::GetVersion() { return "V" + Config::GetInstallVersion(); }

// Several places share one reported name, so reports cannot tell the level list from the world
// list, or a win dialog from a fail dialog.
std::string FlurryAnalyticsManager::SourceName(RewardRequestSource source) {
  using R = RewardRequestSource;
  switch (source) {
    case R::SelectLevel:
    case R::SelectWorld:
      return "List";
    case R::Board:
      return "Icon";
    case R::WinDialog:
    case R::FailDialog:
      return "Level";
    case R::Shop1:
      return "Store1";
    case R::Shop2:
      return "Store2";
    case R::DailyReward:
      return "Daily";
    case R::Resurrect:
      return "Resurrect";
    case R::Unknown:
      break;
  }
  return "Unknown";
}

std::string FlurryAnalyticsManager::SourceName(InterstitialRequestSource source) {
  using I = InterstitialRequestSource;
  switch (source) {
    case I::WinDialog:
      return "Complete";
    case I::FailDialog:
      return "Failure";
    case I::AppFocus:
      return "Return";
    case I::ChallengeResultDialog:
      return "Challenge";
    case I::Unknown:
      // Leaves the switch so that Unknown, like a value outside the enum, reaches the return
      // below.
      break;
  }
  return "Unknown";
}

void FlurryAnalyticsManager::Log(const std::string& eventName) { Log(eventName, Parameters{}); }

void FlurryAnalyticsManager::Log(const std::string& eventName, const std::string& paramKey,
                                 const std::string& paramValue) {
  Log(eventName, Parameters{{paramKey, paramValue}});
}

void FlurryAnalyticsManager::Log(const std::string& eventName, const Parameters& parameters) {
  // An event logged before Initialize is lost, not kept for later.
  if (!S().isInitialized) {
    engine::Log::Error("FlurryAnalyticsManager uninitialized.\nEventName: {}", eventName);
    return;
  }
  // Name and parameters are captured by value because the caller's strings may be gone when the
  // queue runs this.
  InvokeController::Instance().AddInvoke(std::make_shared<Event::FlurryLogInvokeData>(
      [eventName, parameters] { Send(eventName, parameters); }));
}

void FlurryAnalyticsManager::LogPageLoading() { Log("PageLoading"); }
void FlurryAnalyticsManager::LogPageGame() { Log("PageGame"); }
void FlurryAnalyticsManager::LogFullAdsShow() { Log("FullAdsShow"); }
void FlurryAnalyticsManager::LogVideoAdsShow() { Log("VideoAdsShow"); }

void FlurryAnalyticsManager::LogFullAdsByLevel(int levelIndex) {
  // The group serves as the parameter key and the exact level as its value: level 100 is sent as
  // "group2" with "100".
  Log("FullAdsByLevel", GetGroup(levelIndex), std::to_string(levelIndex));
}

void FlurryAnalyticsManager::LogVideoAdsByLevel(int levelIndex) {
  Log("VideoAdsByLevel", GetGroup(levelIndex), std::to_string(levelIndex));
}

void FlurryAnalyticsManager::LogVideoSource(RewardRequestSource source) {
  Log("VideoSource", "Source", SourceName(source));
}

void FlurryAnalyticsManager::LogFullAdsInstallDay(InterstitialRequestSource source, int day) {
  // For a return to the app on day 31 the key ends in "_daygroup_2" and the value is
  // "Return_day_31".
  Log("FullAds_InstallDay", GetVersion() + "_" + GetDayGroup(day),
      fmt::format("{}_day_{}", SourceName(source), day));
}

void FlurryAnalyticsManager::LogVideoAdsInstallDay(RewardRequestSource source, int day) {
  Log("VideoAds_InstallDay", GetVersion() + "_" + GetDayGroup(day),
      fmt::format("{}_day_{}", SourceName(source), day));
}

void FlurryAnalyticsManager::LogEventLevelPassed(Mode mode, int levelPassed) {
  Log(fmt::format("{0}LevelPassed", Level::ModeName(mode)), "level", std::to_string(levelPassed));
}

void FlurryAnalyticsManager::LogLevelPassedNew(Mode mode, int levelPassed) {
  const std::string version = Config::GetLevelVersion();
  // Levels of the default version report under the plain "New" name; another level version gets
  // its own event name, which keeps their figures apart.
  const std::string name =
      version == Config::defaultLevelVersion
          ? fmt::format("{0}LevelPassedNew", Level::ModeName(mode))
          : fmt::format("{0}LevelPassed_Level_Version_{1}", Level::ModeName(mode), version);
  Log(name, GetGroup(levelPassed), std::to_string(levelPassed));
}

void FlurryAnalyticsManager::LogLevelPassedFullStar(Mode mode, int levelPassed) {
  Log(fmt::format("{0}LevelFullStarPassed", Level::ModeName(mode)), GetGroup(levelPassed),
      std::to_string(levelPassed));
}

void FlurryAnalyticsManager::LogThemeUnlock(int index) {
  Log("Themeunlock", "Type", std::to_string(index));
}

void FlurryAnalyticsManager::LogThemeUsed(int index) {
  Log("Themeused", "Type", std::to_string(index));
}

std::string FlurryAnalyticsManager::MilestoneName(int level) {
  for (const Milestone& m : kMilestones) {
    if (m.level == level) return m.name;
  }
  // An empty name marks a level that is no milestone, and LogAdjustLevelComplete relies on that.
  return {};
}

// Settles a milestone once: it is checked against the counted play, reported as "yes" or "no", and
// then recorded.
void FlurryAnalyticsManager::LogAdjustLevelComplete(Mode mode, int level) {
  // Version code 26 itself is excluded too; 27 is the lowest that reports.
  if (Config::GetInstallVersionCode() <= kMilestoneVersionCode) return;
  const std::string milestone = MilestoneName(level);
  // A recorded milestone also covers the lower ones: once 59 is stored, 14 and 29 are skipped.
  if (milestone.empty() || AdjustStrategy::IsLogComplete(level)) return;
  std::string message;
  if (AdjustStrategy::CheckEvent(mode, level, message)) {
    LogAdjustStatus(milestone, true);
    State& s = S();
    auto token = s.settings.milestoneTokens.find(milestone);
    // Settings parsing leaves out malformed tokens, so a milestone may have none. Its "yes" status
    // has been logged by then; only the tracking is skipped.
    if (token == s.settings.milestoneTokens.end()) {
      engine::Log::Warning("Adjust: no token for {}; not tracked", milestone);
    } else if (s.attribution) {
      s.attribution->TrackEvent(token->second);
      engine::Log::Info("Adjust: {} {}", milestone, token->second);
    }
  } else {
    LogAdjustStatus(milestone, false);
    // The message from CheckEvent tells which count fell short.
    LogMaybeCheat(milestone, message);
  }
  // Runs after a "no" as well, so a failed milestone is not tried again and the counts for the
  // next one start from zero. It must follow CheckEvent, which needs the counts it clears.
  AdjustStrategy::LogComplete(level);
}

void FlurryAnalyticsManager::LogAdjustStatus(const std::string& eventName, bool success) {
  Log("AdjustStatus", eventName, success ? "yes" : "no");
}

void FlurryAnalyticsManager::LogMaybeCheat(const std::string& eventName,
                                           const std::string& message) {
  Log("MaybeCheat", eventName, message);
}

}  // namespace tarvex::Corvane::Manage
