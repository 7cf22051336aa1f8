#pragma once
// The ad mediation client the game talks to. Notifications may arrive on any thread, in the
// order the network raises them; whoever sets them must move their work onto the main loop.
#include <functional>

namespace tarvex {

class AdService {
 public:
  using Notification = std::function<void()>;

  virtual ~AdService() = default;

  virtual void SetAdaptiveBannerSize() = 0;
  // `onComplete` is a notification like the others.
  virtual void Initialize(Notification onComplete) = 0;
  // Loads the banner at the bottom of the screen, hidden.
  virtual void LoadBanner() = 0;
  virtual void SetBannerVisible(bool visible) = 0;
  virtual bool IsBannerLoaded() const = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  // False when none is loaded.
  virtual bool ShowInterstitial() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual bool ShowRewardedVideo() = 0;

  Notification onBannerLoaded;
  Notification onRewardedVideoLoaded;
  Notification onRewardedVideoShown;
  Notification onRewardGranted;
  Notification onRewardedVideoClosed;
};

}  // namespace tarvex
