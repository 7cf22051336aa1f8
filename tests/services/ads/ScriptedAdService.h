#pragma once
// An ad client whose loads and notifications the test decides: it only records what the game
// asked of it, and raises a notification when told to, from whatever thread the test picks.
#include <string>
#include <vector>

#include "services/ads/AdService.h"

namespace tarvex::testing {

class ScriptedAdService : public AdService {
 public:
  struct Calls {
    std::vector<std::string> made;
    bool bannerLoaded = false;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool bannerVisible = false;
    Notification initialized;
  };
  explicit ScriptedAdService(Calls& calls) : calls_(calls) {}

  void SetAdaptiveBannerSize() override { calls_.made.push_back("adaptive banner"); }
  void Initialize(Notification onComplete) override {
    calls_.made.push_back("initialize");
    calls_.initialized = std::move(onComplete);
  }
  void LoadBanner() override { calls_.made.push_back("load banner"); }
  void SetBannerVisible(bool visible) override { calls_.bannerVisible = visible; }
  bool IsBannerLoaded() const override { return calls_.bannerLoaded; }
  void LoadInterstitial() override { calls_.made.push_back("load interstitial"); }
  bool IsInterstitialLoaded() const override { return calls_.interstitialLoaded; }
  bool ShowInterstitial() override {
    calls_.made.push_back("show interstitial");
    return calls_.interstitialLoaded;
  }
  void LoadRewardedVideo() override { calls_.made.push_back("load rewarded"); }
  bool IsRewardedVideoLoaded() const override { return calls_.rewardedLoaded; }
  bool ShowRewardedVideo() override {
    calls_.made.push_back("show rewarded");
    return calls_.rewardedLoaded;
  }

 private:
  Calls& calls_;
};

}  // namespace tarvex::testing
