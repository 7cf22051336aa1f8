/*
 * Decides when an interstitial or banner may be shown and keeps the time stamps behind that
 * decision. Each action's last time is stored in the player preferences under its name plus a
 * suffix, in seconds, so waiting periods carry over between runs. SetClock can replace the time
 * source for the current game context.
 */
#include "services/ads/AdUtils.h"

#include "engine/base/DateTime.h"
#include "engine/base/GameContext.h"
#include "persistence/CPlayerPrefs.h"
#include "rules/ContrastStrategy.h"
#include "services/ads/AdmobController.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ContrastStrategy;

constexpr const char* kEnableAdsKey = "enable_ads";
constexpr const char* kTimeSuffix = "_time";
// One tick is 100 nanoseconds.
constexpr double kTicksPerSecond = 1e7;

struct State {
  std::function<double()> clock;
};
State& S() { return engine::GameContext::Current().Get<State>(); }
}  // namespace

void AdUtils::ShowInterstitialAd(InterstitialRequestSource source, bool force,
                                 bool& isActionAvailable) {
  const int period = ContrastStrategy::FullAdsPlan::GetInterstitialAdPeriod();
  // Set before any early return, so the caller gets an answer on each path. It tells whether the
  // period has passed, not whether an ad was shown, and force does not change it.
  isActionAvailable = IsActionAvailable(kShowAdsAction, period, true);
  if (!ContrastStrategy::FullAdsPlan::IsInterstitialAdEnableShow()) return;
  if (!isActionAvailable && !force) return;
  AdmobController* ads = AdmobController::instance();
  if (!ads || !ads->IsInterstitialLoaded()) return;
  if (ads->ShowInterstitial(source)) {
    // Only a successful show restarts the period; after a failed one a new ad is requested and the
    // old stamp stays.
    SetActionTime(kShowAdsAction);
  } else {
    ads->RequestInterstitial();
  }
}

void AdUtils::ShowBannerAd() {
  if (!IsAdsEnabled()) return;
  if (AdmobController* ads = AdmobController::instance()) ads->ShowBanner();
}

// Ads count as disabled until the preference has been stored.
bool AdUtils::IsAdsEnabled() { return CPlayerPrefs::GetBool(kEnableAdsKey, false); }

void AdUtils::SetEnableAds(bool enable) { CPlayerPrefs::SetBool(kEnableAdsKey, enable); }

bool AdUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
  if (CPlayerPrefs::HasKey(action + kTimeSuffix)) {
    // The fraction is cut off before comparing: with a period of 30, 29.9 seconds become 29 and
    // are not enough.
    return static_cast<long long>(GetActionDeltaTime(action)) >= time;
  }
  if (availableFirstTime) return true;
  // The first query starts the waiting period, so the action becomes available only after time
  // seconds from now.
  SetActionTime(action);
  return false;
}

void AdUtils::SetActionTime(const std::string& action) { SetActionTime(action, GetCurrentTime()); }

void AdUtils::SetActionTime(const std::string& action, double time) {
  CPlayerPrefs::SetDouble(action + kTimeSuffix, time);
}

double AdUtils::GetActionTime(const std::string& action) {
  return CPlayerPrefs::GetDouble(action + kTimeSuffix, 0);
}

double AdUtils::GetActionDeltaTime(const std::string& action) {
  // An action without a stamp reports 0, the same as one that has just happened; HasKey tells them
  // apart.
  if (!CPlayerPrefs::HasKey(action + kTimeSuffix)) return 0;
  return GetCurrentTime() - GetActionTime(action);
}

double AdUtils::GetCurrentTime() {
  if (S().clock) return S().clock();
  // Ticks read the local clock, so this is local time since 1970-01-01 00:00.
  static const engine::DateTime epoch(1970, 1, 1);
  return static_cast<double>(engine::DateTime::Now().Ticks() - epoch.Ticks()) / kTicksPerSecond;
}

void AdUtils::SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

}  // namespace tarvex
