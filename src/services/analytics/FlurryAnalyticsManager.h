#pragma once
// Starts the analytics and attribution services and builds every analytics event. Events travel
// through the invocation queue, held there until the home screen clears the lock (a pause or a
// quit delivers them anyway), so nothing is sent before the player reaches the home screen.
#include <map>
#include <memory>
#include <string>

#include "core/level/Level.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSettings.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/InterstitialRequestSource.h"
#include "services/analytics/RewardRequestSource.h"

namespace tarvex::Corvane::Manage {

class FlurryAnalyticsManager {
 public:
  using Parameters = AnalyticsService::Parameters;
  using Mode = Level::LevelMode;

  // The services to start; the in-process ones unless a test puts its own.
  static void SetServices(std::unique_ptr<AnalyticsService> analytics,
                          std::unique_ptr<AttributionService> attribution);
  static void Initialize(const std::string& iosKey, const std::string& androidKey);
  static void Initialize(const std::string& iosKey, const std::string& androidKey,
                         const AnalyticsSettings& settings);
  static bool IsInitialized();

  static bool LogLocked();
  static void SetLogLocked(bool locked);
  static void CancelLocked();

  static std::string GetGroup(int n);
  static std::string GetDayGroup(int day);
  static std::string GetVersion();
  static std::string SourceName(RewardRequestSource source);
  static std::string SourceName(InterstitialRequestSource source);

  static void Log(const std::string& eventName);
  static void Log(const std::string& eventName, const std::string& paramKey,
                  const std::string& paramValue);
  static void Log(const std::string& eventName, const Parameters& parameters);

  static void LogPageLoading();
  static void LogPageGame();
  static void LogFullAdsShow();
  static void LogVideoAdsShow();
  static void LogFullAdsByLevel(int levelIndex);
  static void LogVideoAdsByLevel(int levelIndex);
  static void LogVideoSource(RewardRequestSource source);
  static void LogFullAdsInstallDay(InterstitialRequestSource source, int day);
  static void LogVideoAdsInstallDay(RewardRequestSource source, int day);
  static void LogEventLevelPassed(Mode mode, int levelPassed);
  static void LogLevelPassedNew(Mode mode, int levelPassed);
  static void LogLevelPassedFullStar(Mode mode, int levelPassed);
  static void LogThemeUnlock(int index);
  static void LogThemeUsed(int index);
  static void LogAdjustLevelComplete(Mode mode, int level);
  static void LogAdjustStatus(const std::string& eventName, bool success);
  static void LogMaybeCheat(const std::string& eventName, const std::string& message);

  // The milestone a 0-based global level index reaches; empty for other levels.
  static std::string MilestoneName(int level);
};

}  // namespace tarvex::Corvane::Manage

namespace tarvex {
using Corvane::Manage::FlurryAnalyticsManager;
}  // namespace tarvex
