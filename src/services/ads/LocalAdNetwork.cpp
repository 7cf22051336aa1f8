#include "services/ads/LocalAdNetwork.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "services/ads/AdBanner.h"
#include "services/ads/AdPlaceholder.h"

namespace tarvex {
namespace {
// A network that keeps missing is asked again no more often than this.
constexpr double kMinRetrySeconds = 1;
}  // namespace

LocalAdNetwork::LocalAdNetwork(AdSettings settings)
    : settings_(settings),
      random_(settings.seed),
      callbacks_(std::make_unique<AdCallbackThread>()) {}

LocalAdNetwork::~LocalAdNetwork() {
  frame_.Reset();
  // Notifications still queued are raised before the thread goes; the listeners only queue work.
  callbacks_.reset();
  if (bannerNode_) bannerNode_->Destroy();
  if (showing_) {
    showing_->Detach();
    showing_->CloseAd();
  }
}

double LocalAdNetwork::Now() const {
  engine::App* app = engine::App::Instance();
  return app ? app->RealTimeSinceStartup() : 0;
}

void LocalAdNetwork::Notify(const Notification& notification) {
  if (!notification) return;
  callbacks_->Post(notification);
  // Raised on the callback thread, but handed over before the game goes on: a run on the
  // virtual clock then sees every notification at the same frame, however busy the machine.
  callbacks_->WaitIdle();
}

void LocalAdNetwork::Initialize(Notification onComplete) {
  if (engine::App* app = engine::App::Instance()) frame_ = app->AddFrameHook([this] { OnFrame(); });
  engine::Log::Info("Ad network: test ads, fill rate {}, load delay {} s", settings_.fillRate,
                    settings_.loadDelay);
  Notify(onComplete);
}

void LocalAdNetwork::Load(Format& format) {
  // A second request while one is in flight or an ad is ready changes nothing.
  if (format.loaded || format.due) return;
  format.due = Now() + settings_.loadDelay;
}

void LocalAdNetwork::LoadBanner() { Load(banner_); }
void LocalAdNetwork::LoadInterstitial() { Load(interstitial_); }
void LocalAdNetwork::LoadRewardedVideo() { Load(rewarded_); }

void LocalAdNetwork::OnFrame() {
  Answer(banner_, onBannerLoaded);
  Answer(interstitial_, {});
  Answer(rewarded_, onRewardedVideoLoaded);
}

void LocalAdNetwork::Answer(Format& format, const Notification& onLoaded) {
  if (!format.due || Now() < *format.due) return;
  format.due.reset();
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  if (settings_.fillRate > 0 && draw(random_) < settings_.fillRate) {
    format.loaded = true;
    format.reportedMiss = false;
    if (&format == &banner_ && bannerVisible_) SetBannerVisible(true);
    Notify(onLoaded);
    return;
  }
  if (!format.reportedMiss) {
    engine::Log::Info("Ad network: no {} to fill; asking again", format.name);
    format.reportedMiss = true;
  }
  format.due = Now() + std::max<double>(settings_.loadDelay, kMinRetrySeconds);
}

void LocalAdNetwork::SetBannerVisible(bool visible) {
  bannerVisible_ = visible;
  engine::App* app = engine::App::Instance();
  if (!app) return;
  if (!bannerNode_ && banner_.loaded) bannerNode_ = app->PersistentRoot().Create<AdBanner>();
  if (bannerNode_) bannerNode_->SetActive(visible && banner_.loaded);
}

AdPlaceholder* LocalAdNetwork::Showing() const { return showing_.Get(); }

bool LocalAdNetwork::ShowPlaceholder(AdPlaceholder::Kind kind) {
  engine::App* app = engine::App::Instance();
  if (!app || showing_) return false;
  const bool video = kind == AdPlaceholder::Kind::RewardedVideo;
  Format& format = video ? rewarded_ : interstitial_;
  if (!format.loaded) return false;
  format.loaded = false;
  auto onRewarded = [this] { Notify(onRewardGranted); };
  auto onClosed = [this, video] {
    if (video) {
      Notify(onRewardedVideoClosed);
      LoadRewardedVideo();
    } else {
      LoadInterstitial();
    }
  };
  if (video) Notify(onRewardedVideoShown);
  showing_ = app->PersistentRoot().Create<AdPlaceholder>(
      kind, video ? settings_.videoSeconds : settings_.interstitialSeconds,
      video ? std::function<void()>(onRewarded) : std::function<void()>(), onClosed);
  return true;
}

bool LocalAdNetwork::ShowInterstitial() {
  return ShowPlaceholder(AdPlaceholder::Kind::Interstitial);
}

bool LocalAdNetwork::ShowRewardedVideo() {
  return ShowPlaceholder(AdPlaceholder::Kind::RewardedVideo);
}

}  // namespace tarvex
