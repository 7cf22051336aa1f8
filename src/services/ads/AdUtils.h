#pragma once
// The ad helpers every screen shares: the interstitial frequency rule with its stored action
// time, and the banner switch. Action times are seconds since 1970-01-01 of the local clock,
// stored under the action's name followed by "_time".
#include <functional>
#include <string>

#include "services/analytics/InterstitialRequestSource.h"

namespace tarvex {

class AdUtils {
 public:
  static constexpr const char* kShowAdsAction = "show_ads";

  static void ShowInterstitialAd(InterstitialRequestSource source, bool force,
                                 bool& isActionAvailable);
  static void ShowBannerAd();
  static bool IsAdsEnabled();
  static void SetEnableAds(bool enable);

  static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime);
  static void SetActionTime(const std::string& action);
  static void SetActionTime(const std::string& action, double time);
  static double GetActionTime(const std::string& action);
  static double GetActionDeltaTime(const std::string& action);
  static double GetCurrentTime();

  // Replaces the clock behind GetCurrentTime (a headless run's virtual clock, tests); an empty
  // function restores the local clock.
  static void SetClock(std::function<double()> clock);
};

}  // namespace tarvex
