#pragma once
// Wraps the ad mediation client: the banner, interstitials and rewarded videos, what each shown
// ad reports to analytics and attribution, and the interstitial on returning to the app. The
// client's notifications arrive on its own thread; each is moved onto the main loop through the
// invocation queue before any flag changes or any event is raised.
#include <functional>
#include <memory>

#include "engine/base/Event.h"
#include "services/ads/AdService.h"
#include "services/analytics/InterstitialRequestSource.h"
#include "services/analytics/RewardRequestSource.h"

namespace tarvex {

class AdmobController {
 public:
  // The live controller, or null (no ads in this process).
  static AdmobController* instance();

  explicit AdmobController(std::unique_ptr<AdService> client);
  ~AdmobController();
  AdmobController(const AdmobController&) = delete;
  AdmobController& operator=(const AdmobController&) = delete;

  engine::Event<bool> onBannerChanged;
  // A rewarded video was watched to its reward and closed; listeners compare the source.
  engine::Event<RewardRequestSource> OnRewardAdFinished;
  // A rewarded video has finished loading.
  engine::Event<> OnRewardAdSuccessed;

  bool isBannerVisible() const { return isBannerVisible_; }
  void setIsBannerVisible(bool visible);
  RewardRequestSource rewardRequestSource() const { return rewardRequestSource_; }
  bool isInitialized() const { return isInitialized_; }
  bool isCancelAppFocusInterstitial() const { return isCancelAppFocusInterstitial_; }

  // Once per process; later calls do nothing.
  void InitializeAds();
  // A first-time pass with the global level number: past 9 the banner is switched on for good.
  static void CheckLevel(int level);
  void ShowBanner();
  void HideBanner();
  bool IsBannerLoaded() const;
  void LoadInterstitial();
  bool IsInterstitialLoaded() const;
  bool ShowInterstitial(InterstitialRequestSource source);
  // Nothing to do: the network loads the next interstitial by itself.
  void RequestInterstitial() {}
  void CancelAppFocusInterstitial() { isCancelAppFocusInterstitial_ = true; }
  void LoadRewardVideo();
  bool IsRewardLoaded() const;
  void ShowRewardBasedVideo(RewardRequestSource source);

  AdService& client() { return *client_; }

 private:
  // A notification of the client, from whatever thread it came, as work for the main loop.
  AdService::Notification OnMain(void (AdmobController::*handler)());
  void OnInitialized();
  void OnBannerLoaded();
  void OnRewardedVideoLoaded();
  void OnRewardedVideoShown();
  void OnRewardGranted();
  void OnRewardedVideoClosed();
  void OnApplicationPause(bool paused);

  std::unique_ptr<AdService> client_;
  // Queued work holds this weakly: a controller gone meanwhile is never called.
  std::shared_ptr<AdmobController*> self_;
  bool isBannerVisible_ = false;
  RewardRequestSource rewardRequestSource_ = RewardRequestSource::Unknown;
  bool isFinishRewardAd_ = false;
  bool isInitializing_ = false;
  bool isInitialized_ = false;
  bool isCancelAppFocusInterstitial_ = false;
  engine::Subscription pause_;
};

}  // namespace tarvex
