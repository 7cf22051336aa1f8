#pragma once
// An ad network inside the process that behaves like a real one: a load answers after the
// configured delay of real time and fills with the configured share (a miss is retried after
// another delay, as mediation SDKs do); shows put a placeholder over the game; every
// notification is raised on the network's own callback thread, and the network waits for that
// thread to take it. After an ad closes the next one of its kind starts loading.
#include <atomic>
#include <memory>
#include <optional>
#include <random>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "services/ads/AdCallbackThread.h"
#include "services/ads/AdPlaceholder.h"
#include "services/ads/AdService.h"
#include "services/ads/AdSettings.h"

namespace tarvex {

class AdBanner;

class LocalAdNetwork : public AdService {
 public:
  explicit LocalAdNetwork(AdSettings settings);
  ~LocalAdNetwork() override;

  void SetAdaptiveBannerSize() override {}
  void Initialize(Notification onComplete) override;
  void LoadBanner() override;
  void SetBannerVisible(bool visible) override;
  bool IsBannerLoaded() const override { return banner_.loaded; }
  void LoadInterstitial() override;
  bool IsInterstitialLoaded() const override { return interstitial_.loaded; }
  bool ShowInterstitial() override;
  void LoadRewardedVideo() override;
  bool IsRewardedVideoLoaded() const override { return rewarded_.loaded; }
  bool ShowRewardedVideo() override;

  const AdSettings& settings() const { return settings_; }
  // The ad on screen, if any.
  AdPlaceholder* Showing() const;

 private:
  struct Format {
    explicit Format(const char* n) : name(n) {}
    const char* name;
    std::atomic<bool> loaded{false};
    std::optional<double> due;  // answer time of the load in flight
    bool reportedMiss = false;
  };
  void Load(Format& format);
  void OnFrame();
  void Answer(Format& format, const Notification& onLoaded);
  bool ShowPlaceholder(AdPlaceholder::Kind kind);
  double Now() const;
  void Notify(const Notification& notification);

  AdSettings settings_;
  std::mt19937_64 random_;
  Format banner_{"banner"};
  Format interstitial_{"interstitial"};
  Format rewarded_{"rewarded video"};
  bool bannerVisible_ = false;
  engine::NodeRef<AdBanner> bannerNode_;
  engine::NodeRef<AdPlaceholder> showing_;
  engine::Subscription frame_;
  std::unique_ptr<AdCallbackThread> callbacks_;
};

}  // namespace tarvex
