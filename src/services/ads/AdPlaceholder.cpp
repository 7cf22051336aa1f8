/*
 * Plays a timed full-screen placeholder and reports its reward and its closing through two
 * callbacks. OnStart saves the time scale and input state and suspends both, OnUpdate counts
 * unscaled time, and CloseAd ends the ad from the button, the back key or the timer. OnDestroy
 * restores what OnStart saved, so the saved values are used only once entered_ is set.
 */
#include "services/ads/AdPlaceholder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/InputController.h"
#include "engine/runtime/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"

namespace tarvex {
namespace {
constexpr engine::Color kBackground{24, 28, 44, 255};
constexpr engine::Color kMarker{255, 214, 64, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};

engine::Text* AddText(engine::Node& parent, const char* name, float size, engine::Vec2 box,
                      engine::Color color) {
  auto* text = parent.Create<engine::Text>(name);
  engine::TextStyle style;
  style.size = size;
  style.bold = true;
  text->SetStyle(style);
  text->SetColor(color);
  text->SetSize(box);
  // Long text may shrink to half the requested size to stay in its box.
  text->SetBestFit(true, size / 2, size);
  return text;
}
}  // namespace

// A negative length counts as 0, so the ad is finished at its first update.
AdPlaceholder::AdPlaceholder(Kind kind, float seconds, std::function<void()> onRewarded,
                             std::function<void()> onClosed)
    : engine::Node(kNodeName),
      kind_(kind),
      seconds_(std::max(0.0f, seconds)),
      onRewarded_(std::move(onRewarded)),
      onClosed_(std::move(onClosed)) {}

void AdPlaceholder::OnCreate() {
  SetPivot({0, 0});
  SetStretch();
  auto* backdrop = Create<engine::Image>("Backdrop", "Art/Dialogs/dim.svg");
  backdrop->SetStretch();
  backdrop->SetTint(kBackground);
  // Nothing behind the ad can be touched while it runs.
  backdrop->SetRaycastTarget(true);

  auto* page = Create<engine::Node>("Page");
  page->SetSize({1080, 1200});
  page->SetAnchor({0.5f, 0.5f});
  engine::Text* marker = AddText(*page, "Marker", 110, {1000, 160}, kMarker);
  marker->SetLocalPosition({0, 420});
  marker->SetString("TEST AD");
  engine::Text* kindText = AddText(*page, "Kind", 64, {1000, 100}, kWhite);
  kindText->SetLocalPosition({0, 240});
  kindText->SetString(kind_ == Kind::Interstitial ? "Interstitial placeholder"
                                                  : "Rewarded video placeholder");
  status_ = AddText(*page, "Status", 56, {1000, 100}, kWhite);
  status_->SetLocalPosition({0, -160});
  // progress_ stays null for an interstitial, so code that uses it must check the kind first.
  if (kind_ == Kind::RewardedVideo) {
    progress_ = page->Create<engine::ProgressBar>("Progress");
    progress_->SetSize({800, 48});
    progress_->SetLocalPosition({0, -60});
    progress_->SetBackgroundColor({70, 76, 100, 255});
    progress_->SetFillColor(kMarker);
  }
  close_ = Create<engine::Button>("Close", "Art/Screens/button_close.svg");
  close_->SetSize({140, 140});
  close_->SetAnchor({1, 1}, {-110, -110});
  click_ = close_->onClick.Subscribe([this] { CloseAd(); });
  UpdateTexts();
}

void AdPlaceholder::OnStart() {
  // Marks that the game state has been taken over. An ad destroyed before this point has nothing
  // to give back.
  entered_ = true;
  if (engine::App* app = engine::App::Instance()) {
    // The game stops as it would with the ad's own screen in front of it.
    savedTimeScale_ = app->TimeScale();
    // The old scale must be saved before this line, or OnDestroy would leave the game stopped at
    // 0.
    app->SetTimeScale(0);
    back_ = app->onBackKey.Subscribe([this] { CloseAd(); });
    app->NotifyPause(true);
  }
  if (InputController* input = InputController::Instance()) {
    savedInput_ = input->InputEnable();
    input->SetInputEnable(false);
  }
}

// After this the ad still runs and closes as usual, but no longer calls its creator.
void AdPlaceholder::Detach() {
  onRewarded_ = nullptr;
  onClosed_ = nullptr;
}

void AdPlaceholder::OnUpdate(float) {
  if (closed_) return;
  engine::App* app = engine::App::Instance();
  // The scaled clock stands still while the ad is up, so the countdown needs the unscaled one.
  elapsed_ += app ? app->UnscaledDeltaTime() : 0;
  if (kind_ == Kind::RewardedVideo && !rewarded_ && elapsed_ >= seconds_) {
    // Set before the callback, so the reward is granted at most once.
    rewarded_ = true;
    if (onRewarded_) onRewarded_();
  }
  UpdateTexts();
  // A 15 second video earns its reward at 15 and closes itself at 16; an interstitial of 5 seconds
  // closes at 5.
  const float end = kind_ == Kind::Interstitial ? seconds_ : seconds_ + kEndCardSeconds;
  if (elapsed_ >= end) CloseAd();
}

void AdPlaceholder::UpdateTexts() {
  // Rounded up so that 0 appears only when the time is over: 0.8 s left shows as 1.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, seconds_ - elapsed_)));
  if (kind_ == Kind::Interstitial) {
    status_->SetString(fmt::format("Closes in {} s", left));
    return;
  }
  // A video of length 0 shows a full bar instead of dividing by zero.
  progress_->SetValue(seconds_ > 0 ? std::min(1.0f, elapsed_ / seconds_) : 1.0f);
  status_->SetString(rewarded_ ? std::string("Reward earned")
                               : fmt::format("Reward in {} s", left));
}

void AdPlaceholder::CloseAd() {
  // The button, the back key and the timer can all lead here; only the first call notifies the
  // game and runs onClosed_.
  if (closed_) return;
  closed_ = true;
  // Dropped at once, so a further back press no longer reaches this ad.
  back_.Reset();
  Destroy();
  // Back in front: the game hears of it as a return to the application.
  if (entered_) {
    if (engine::App* app = engine::App::Instance()) app->NotifyPause(false);
  }
  // Runs last, when the ad is already marked closed and the game has been told that it is in front
  // again.
  if (onClosed_) onClosed_();
}

void AdPlaceholder::OnDestroy() {
  // The game gets its clock and its input back at the end of the frame, so the back press that
  // closed the ad is not also taken by whatever is under it.
  if (!entered_) return;
  if (InputController* input = InputController::Instance()) input->SetInputEnable(savedInput_);
  if (engine::App* app = engine::App::Instance()) app->SetTimeScale(savedTimeScale_);
}

}  // namespace tarvex
