/*
 * Drives an ad client for the game: it starts the loads, shows banners, interstitials and rewarded
 * videos, and reports a shown ad to analytics and attribution. The client's notifications pass
 * through OnMain, which queues them as work that finds the controller again when it runs.
 * InitializeAds comes first, since its completion starts the first loads and allows interstitials
 * on return to the app. A rewarded video goes through shown, granted and closed, and the reward
 * event waits for the close. A single flag, set when an ad is shown, stops the return from that ad
 * from bringing up another.
 */
#include "services/ads/AdmobController.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "rules/TimeStrategy.h"
#include "services/ads/AdUtils.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/analytics/FlurryAnalyticsManager.h"
#include "services/lifecycle/InvokeController.h"
#include "services/lifecycle/RewardVideoInvokeData.h"

namespace tarvex {
namespace {
using Corvane::Strategy::AdjustStrategy;
using Corvane::Strategy::TimeStrategy;

// Past this global level number the banner is on.
constexpr int kBannerLevel = 9;

// Returns a reference to the static pointer, so the constructor and destructor can assign the slot
// through it.
AdmobController*& Instance() {
  static AdmobController* controller = nullptr;
  return controller;
}

// The level number ads are reported under: the next Star level to pass.
int AdLevel() { return Config::GetUnlockCount(Level::LevelMode::Star) + 1; }

// Both ad kinds count here; AdjustStrategy ignores the ad if the level is not past the last
// recorded milestone.
void CountAdForAttribution() {
  AdjustStrategy::AddAds(Prefs::GetCurrentMode(), Prefs::currentLevel());
}
}  // namespace

AdmobController* AdmobController::instance() { return Instance(); }

AdmobController::AdmobController(std::unique_ptr<AdService> client)
    : client_(std::move(client)), self_(std::make_shared<AdmobController*>(this)) {
  Instance() = this;
  client_->onBannerLoaded = OnMain(&AdmobController::OnBannerLoaded);
  client_->onRewardedVideoLoaded = OnMain(&AdmobController::OnRewardedVideoLoaded);
  client_->onRewardedVideoShown = OnMain(&AdmobController::OnRewardedVideoShown);
  client_->onRewardGranted = OnMain(&AdmobController::OnRewardGranted);
  client_->onRewardedVideoClosed = OnMain(&AdmobController::OnRewardedVideoClosed);
  // Without an App there is no pause event to follow, and the controller works without the
  // interstitial on return.
  if (engine::App* app = engine::App::Instance())
    pause_ = app->onPause.Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

AdmobController::~AdmobController() {
  // The pause hook captures a bare this, so it is dropped before anything else is torn down.
  pause_.Reset();
  *self_ = nullptr;
  // The client may still raise what it had queued; that work finds no controller.
  client_.reset();
  // A controller constructed later may already hold the slot and must stay registered.
  if (Instance() == this) Instance() = nullptr;
}

// The lambda holds only the weak pointer and the handler. Lifetime is checked when the queued work
// runs, not when the notification arrives, because the controller may be destroyed in between.
AdService::Notification AdmobController::OnMain(void (AdmobController::*handler)()) {
  std::weak_ptr<AdmobController*> weak = self_;
  return [weak, handler] {
    InvokeController::Instance().AddInvoke(
        std::make_shared<Corvane::Event::RewardVideoInvokeData>([weak, handler] {
          auto self = weak.lock();
          if (self && *self) ((*self)->*handler)();
        }));
  };
}

void AdmobController::setIsBannerVisible(bool visible) {
  isBannerVisible_ = visible;
  onBannerChanged.Invoke(visible);
}

void AdmobController::InitializeAds() {
  // The second flag covers the wait for completion, when isInitialized_ is still false, so the
  // client is not started twice.
  if (isInitialized_ || isInitializing_) return;
  isInitializing_ = true;
  // The banner size is set here because the completion handler already loads the banner.
  client_->SetAdaptiveBannerSize();
  client_->Initialize(OnMain(&AdmobController::OnInitialized));
}

void AdmobController::OnInitialized() {
  client_->LoadBanner();
  LoadInterstitial();
  LoadRewardVideo();
  isInitialized_ = true;
}

void AdmobController::CheckLevel(int level) {
  // Level 9 changes nothing; level 10 enables ads if they are off. Once they are enabled, later
  // calls stop here.
  if (level <= kBannerLevel || AdUtils::IsAdsEnabled()) return;
  AdUtils::SetEnableAds(true);
  AdUtils::ShowBannerAd();
}

void AdmobController::OnBannerLoaded() { AdUtils::ShowBannerAd(); }

void AdmobController::ShowBanner() {
  // With no banner loaded the request is dropped, and neither the flag nor the event changes.
  // OnBannerLoaded asks again through AdUtils.
  if (!client_->IsBannerLoaded()) return;
  client_->SetBannerVisible(true);
  setIsBannerVisible(true);
}

void AdmobController::HideBanner() {
  client_->SetBannerVisible(false);
  setIsBannerVisible(false);
}

bool AdmobController::IsBannerLoaded() const { return client_->IsBannerLoaded(); }

void AdmobController::LoadInterstitial() { client_->LoadInterstitial(); }

bool AdmobController::IsInterstitialLoaded() const { return client_->IsInterstitialLoaded(); }

bool AdmobController::ShowInterstitial(InterstitialRequestSource source) {
  if (!IsInterstitialLoaded()) return false;
  // The ad itself takes the app to the background and back; that return is not a real one.
  isCancelAppFocusInterstitial_ = true;
  if (!client_->ShowInterstitial()) {
    // No ad came up, so the flag is taken back; otherwise the next real return would be skipped.
    isCancelAppFocusInterstitial_ = false;
    return false;
  }
  FlurryAnalyticsManager::LogFullAdsShow();
  FlurryAnalyticsManager::LogFullAdsByLevel(AdLevel());
  CountAdForAttribution();
  int day = 0;
  if (TimeStrategy::TryGetInstallDays(day))
    FlurryAnalyticsManager::LogFullAdsInstallDay(source, day);
  return true;
}

void AdmobController::LoadRewardVideo() { client_->LoadRewardedVideo(); }

bool AdmobController::IsRewardLoaded() const { return client_->IsRewardedVideoLoaded(); }

void AdmobController::ShowRewardBasedVideo(RewardRequestSource source) {
  if (!IsRewardLoaded()) {
    engine::Log::Info("Reward based video ad is not ready yet");
    return;
  }
  isCancelAppFocusInterstitial_ = true;
  // Stored before the show because the close handler passes it to the listeners.
  rewardRequestSource_ = source;
  if (!client_->ShowRewardedVideo()) {
    isCancelAppFocusInterstitial_ = false;
    engine::Log::Info("Reward based video ad is not ready yet");
    return;
  }
  FlurryAnalyticsManager::LogVideoSource(source);
  FlurryAnalyticsManager::LogVideoAdsShow();
  FlurryAnalyticsManager::LogVideoAdsByLevel(AdLevel());
  CountAdForAttribution();
  int day = 0;
  if (TimeStrategy::TryGetInstallDays(day))
    FlurryAnalyticsManager::LogVideoAdsInstallDay(source, day);
}

void AdmobController::OnRewardedVideoLoaded() { OnRewardAdSuccessed.Invoke(); }

// Clears a grant left from an earlier video, so that closing this one early cannot pay it out.
void AdmobController::OnRewardedVideoShown() { isFinishRewardAd_ = false; }

void AdmobController::OnRewardGranted() { isFinishRewardAd_ = true; }

void AdmobController::OnRewardedVideoClosed() {
  if (!isFinishRewardAd_) return;
  // One reward per video, however often the close is reported.
  isFinishRewardAd_ = false;
  OnRewardAdFinished.Invoke(rewardRequestSource_);
}

void AdmobController::OnApplicationPause(bool paused) {
  if (paused || !isInitialized_) return;
  // The flag is used up by one return: after an ad the first return is skipped, and the next one
  // may show an interstitial.
  if (isCancelAppFocusInterstitial_) {
    isCancelAppFocusInterstitial_ = false;
    return;
  }
  if (!IsInterstitialLoaded()) return;
  bool isActionAvailable = false;
  AdUtils::ShowInterstitialAd(InterstitialRequestSource::AppFocus, false, isActionAvailable);
}

}  // namespace tarvex
