/*
 * Links a button to rewarded videos. OnClick asks the ad service for a video, and the service's
 * events come back through Enqueue, which defers the work to the invocation queue. A finished
 * video reaches VideoFinishHandler, which shows a toast and calls CreditBalance; the gems are then
 * paid at once or flown by FlyGems. isShow_ holds the wanted visibility, and SetShow passes it on
 * to ShowHandler or HideHandler, which subclasses can override.
 */
#include "screens/VideoButton.h"

#include <memory>

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "localization/LocalizationController.h"
#include "rules/AchievementStrategy.h"
#include "rules/CurrencyController.h"
#include "screens/Toast.h"
#include "services/ads/AdmobController.h"
#include "services/lifecycle/InvokeController.h"
#include "services/lifecycle/RewardVideoInvokeData.h"

namespace tarvex {
namespace {
constexpr engine::Vec2 kGemSize{90, 90};

// Runs `step` on this button at the next pass of the invocation queue, unless it is gone.
void Enqueue(VideoButton* button, void (VideoButton::*step)()) {
  // Tested when the step runs, not when it is queued, since the button can be destroyed in
  // between.
  engine::NodeRef<VideoButton> self(button);
  InvokeController::Instance().AddInvoke(
      std::make_shared<Corvane::Event::RewardVideoInvokeData>([self, step] {
        if (self) (self.Get()->*step)();
      }));
}
}  // namespace

VideoButton::VideoButton(std::string name, std::string picture)
    : engine::Button(std::move(name), std::move(picture)) {}

engine::Image* VideoButton::AddVideoMark(engine::Vec2 size, engine::Vec2 at) {
  auto* mark = Create<engine::Image>("Video", "Art/Buttons/video.svg");
  mark->SetSize(size);
  mark->SetPreserveAspect(true);
  mark->SetLocalPosition(at);
  return mark;
}

bool VideoButton::IsRewardLoaded() {
  AdmobController* ads = AdmobController::instance();
  return ads && ads->IsRewardLoaded();
}

void VideoButton::OnCreate() {
  subscriptions_.push_back(onClick.Subscribe([this] { OnClick(); }));
  AdmobController* ads = AdmobController::instance();
  if (!ads) return;
  subscriptions_.push_back(
      ads->OnRewardAdSuccessed.Subscribe([this] { Enqueue(this, &VideoButton::ShowIfHidden); }));
  subscriptions_.push_back(ads->OnRewardAdFinished.Subscribe([this](RewardRequestSource source) {
    // Every video button hears of every finished video; without this check, one asked for
    // elsewhere would pay out here too.
    if (source == requestSource_) Enqueue(this, &VideoButton::VideoFinishHandler);
  }));
}

void VideoButton::OnStart() {
  // Its fields are set by whoever created it, so the first look at the ad service waits until now.
  InitHandler(IsRewardLoaded());
}

// The handlers capture `this`, so they must be disconnected before the button goes away.
void VideoButton::OnDestroy() { subscriptions_.clear(); }

void VideoButton::ShowIfHidden() {
  if (!isShow_) SetShow(true);
}

void VideoButton::SetShow(bool show) {
  isShow_ = show;
  if (show) {
    ShowHandler();
  } else {
    HideHandler();
  }
}

void VideoButton::InitHandler(bool isLoaded) {
  // This only ever hides. A button hidden here comes back through ShowIfHidden when the ad service
  // reports a loaded video.
  if (hideInAdNotAvailable_ && !isLoaded && isShow_) SetShow(false);
}

void VideoButton::ShowHandler() { SetActive(true); }

void VideoButton::HideHandler() { SetActive(false); }

void VideoButton::OnClick() {
  if (!isShow_) return;
  AdmobController* ads = AdmobController::instance();
  // A button that does not hide itself can be clicked with no video ready, so the player gets a
  // message instead.
  if (!ads || !ads->IsRewardLoaded()) {
    Toast::ShowMessage(LocalizationController::GetText("Ad is not available now, please wait.."),
                       kNotAvailableToastSeconds);
    return;
  }
  ads->ShowRewardBasedVideo(requestSource_);
  if (hideInAdNotAvailable_) SetShow(false);
}

void VideoButton::VideoFinishHandler() {
  Corvane::Strategy::AchievementStrategy::AddGemInVideo(rewardGemCount_);
  Toast::ShowMessage(LocalizationController::GetText("You've received {0} gems",
                                                     {std::to_string(rewardGemCount_)}),
                     kRewardToastSeconds);
  CreditBalance(rewardGemCount_);
}

void VideoButton::CreditBalance(int count) {
  if (count <= 0) return;
  // With the animation off, or no target left to fly to, the whole amount is paid in one step.
  if (!showGemAnimation_ || !target_) {
    CurrencyController::CreditBalance(count);
    return;
  }
  FlyGems(count);
}

void VideoButton::FlyGems(int count) {
  // Owed until each gem lands; a screen left mid-flight pays the rest when the next one starts.
  CurrencyController::SetBalanceCache(CurrencyController::BalanceCache() + count);
  // The gems hang from the topmost node rather than from this button, so hiding the button does
  // not hide them in flight.
  engine::Node* layer = this;
  while (layer->Parent()) layer = layer->Parent();
  const engine::Vec2 from = WorldPosition();
  const engine::Vec2 to = target_->WorldPosition();
  engine::Image* region = nullptr;
  if (showGemRegion_) {
    region = layer->Create<engine::Image>("GemRegion", "Art/Header/gem_region.svg");
    region->SetSize({220, 120});
    region->SetWorldPosition(to);
  }
  // Stays empty when no region is wanted; the landing code tests it before use.
  engine::NodeRef<engine::Image> regionRef(region);
  engine::NodeRef<VideoButton> self(this);
  for (int i = 0; i < count; ++i) {
    auto* gem = layer->Create<engine::Image>("FlyingGem", "Art/Header/ruby.svg");
    gem->SetSize(kGemSize);
    gem->SetPreserveAspect(true);
    gem->SetWorldPosition(from);
    engine::NodeRef<engine::Image> gemRef(gem);
    // All flights last equally long and start in index order, so the highest index lands last and
    // does the final clean-up.
    const bool last = i == count - 1;
    // Starts are 0.08 s apart: of five gems the first leaves at once and lands after 0.6 s, the
    // fifth leaves at 0.32 s and lands at 0.92 s.
    engine::DOMove(*gem, to, kGemFlySeconds)
        ->SetDelay(kGemFlyStagger * static_cast<float>(i))
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([gemRef, regionRef, self, last] {
          // Paid before any reference is tested, so a landing gem counts even if the button is
          // gone by then.
          CurrencyController::CreditFromCache(1);
          if (gemRef) gemRef->Destroy();
          if (!last) return;
          if (regionRef) regionRef->Destroy();
          if (self) self->OnGemsLanded();
        });
  }
}

}  // namespace tarvex
