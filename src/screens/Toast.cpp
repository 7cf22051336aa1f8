/*
 * Shows short messages over a scene, one at a time. Enqueue stamps a message with the current
 * time, and ShowOldest takes the next one whenever nothing is on screen. Show fades it in and sets
 * a timer for Hide, which fades it out and, after a pause, clears isShowing_ and calls ShowOldest
 * again to keep the queue moving.
 */
#include "screens/Toast.h"

#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationController.h"

namespace tarvex {
namespace {
Toast*& Current() {
  static Toast* current = nullptr;
  return current;
}
}  // namespace

Toast::Toast() : engine::Node("Toast") {}

Toast::~Toast() {
  if (Current() == this) Current() = nullptr;
}

Toast* Toast::instance() { return Current(); }

void Toast::ShowMessage(const std::string& msg, float duration) {
  if (Toast* toast = instance()) toast->Enqueue(msg, duration);
}

float Toast::Now() const {
  engine::App* app = engine::App::Instance();
  // Without an App the clock reads 0, so no message is dropped for waiting too long.
  return app ? app->Time() : 0;
}

void Toast::OnCreate() {
  Current() = this;
  SetSize({kMaxTextWidth + kPadding, 110});
  SetAnchor({0.5f, 0.22f});
  background_ = Create<engine::Image>("Background", "Art/Dialogs/toast.svg");
  background_->SetSize({400, 110});
  message_ = Create<engine::Text>("Message");
  engine::TextStyle style;
  style.size = 44;
  message_->SetStyle(style);
  message_->SetColor(engine::Color::White());
  message_->SetSize({kMaxTextWidth, 90});
  message_->SetBestFit(true, 20, 44);
  background_->SetActive(false);
  message_->SetActive(false);

  anim_ = std::make_unique<engine::TriggerState>(*this);
  // The alpha is set to 0 first so the fade starts from nothing, whatever value the banner had
  // before.
  anim_->AddClip("show", 0.25f, [](Node& n) {
    n.SetAlpha(0);
    return engine::DOFade(n, 1.0f, 0.25f);
  });
  anim_->AddClip("hide", 0.25f, [](Node& n) { return engine::DOFade(n, 0.0f, 0.25f); });
}

void Toast::OnDestroy() {
  if (Current() == this) Current() = nullptr;
}

void Toast::Enqueue(const std::string& msg, float duration) {
  queue_.push_back({msg, duration, Now()});
  ShowOldest();
}

void Toast::ShowOldest() {
  // Drops late messages until one is fresh enough; Show then sets isShowing_, which ends the loop.
  // A message queued at 10.0 s whose turn comes at 12.5 s has waited 2.5 s, over the limit of 2,
  // and is skipped.
  while (!isShowing_ && !queue_.empty()) {
    AToast next = queue_.front();
    queue_.pop_front();
    if (Now() - next.requestTime > kMaxWait) continue;
    Show(next);
  }
}

engine::Event<const std::string&>& Toast::onShown() {
  // One event for all banners, so a subscriber stays connected when a scene's banner is replaced.
  static engine::Event<const std::string&> event;
  return event;
}

void Toast::Show(const AToast& toast) {
  SetAsLastSibling();  // over any dialog opened since
  background_->SetActive(true);
  message_->SetActive(true);
  message_->SetString(toast.msg);
  LocalizationController::ProcessText(*message_);
  onShown().Invoke(toast.msg);
  engine::App* app = engine::App::Instance();
  fitFrame_ = app ? app->FrameCount() : 0;
  anim_->SetTrigger("show");
  isShowing_ = true;
  engine::Timer::Schedule(this, toast.duration, [this] { Hide(); });
}

void Toast::OnUpdate(float) {
  engine::App* app = engine::App::Instance();
  // Fits once, on the first update of a later frame than the one that called Show; -1 means there
  // is nothing left to fit.
  if (fitFrame_ >= 0 && app && app->FrameCount() > fitFrame_) {
    fitFrame_ = -1;
    FitBackground();
  }
}

void Toast::FitBackground() {
  engine::App* app = engine::App::Instance();
  if (!app) return;
  float width = message_->PreferredWidth(app->GetGraphics());
  float height = background_->Size().y;
  // Text 600 wide gets a background of 630. Text over 1000 is held to 1000 with a background of
  // 1030, leaving the text's best-fit setting to shrink it.
  if (width > kMaxTextWidth) {
    message_->SetSize({kMaxTextWidth, message_->Size().y});
    background_->SetSize({kMaxTextWidth + kPadding, height});
  } else {
    message_->SetSize({width, message_->Size().y});
    background_->SetSize({width + kPadding, height});
  }
}

void Toast::Hide() {
  anim_->SetTrigger("hide");
  // The wait of 0.75 s outlasts the 0.25 s fade, so the nodes are switched off only once
  // invisible, and about half a second passes before the next message.
  engine::Timer::Schedule(this, kHideSeconds, [this] {
    background_->SetActive(false);
    message_->SetActive(false);
    isShowing_ = false;
    ShowOldest();
  });
}

}  // namespace tarvex
