/*
 * Dims the screen and turns a loading mark while the game's input is off. Show puts the cover up
 * and starts a timer; Hide, called by that timer or directly, takes it down, cancels the timer and
 * gives input back. The action passed to Show runs only when the timer runs out, not when Hide is
 * called early.
 */
#include "screens/TopOverlay.h"

#include "core/InputController.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"

namespace tarvex {
namespace {
TopOverlay*& Current() {
  static TopOverlay* current = nullptr;
  return current;
}

void SetInputEnabled(bool enabled) {
  if (InputController* input = InputController::Instance()) input->SetInputEnable(enabled);
}
}  // namespace

TopOverlay::TopOverlay() : engine::Node("TopOverlay") {}

TopOverlay::~TopOverlay() {
  if (Current() == this) Current() = nullptr;
}

TopOverlay* TopOverlay::Instance() { return Current(); }

void TopOverlay::OnCreate() {
  Current() = this;
  SetStretch();
  overlay_ = Create<engine::Image>("Overlay", "Art/Dialogs/dim.svg");
  overlay_->SetStretch();
  overlay_->SetTint({0, 0, 0, 140});
  overlay_->SetRaycastTarget(true);
  loading_ = Create<engine::Image>("Loading", "Art/Dialogs/loading.svg");
  loading_->SetSize({160, 160});
  loading_->SetAnchor({0.5f, 0.5f});
  overlay_->SetActive(false);
  loading_->SetActive(false);
}

void TopOverlay::OnDestroy() {
  if (Current() == this) Current() = nullptr;
}

bool TopOverlay::IsShown() const { return overlay_->ActiveSelf(); }

void TopOverlay::Show(float duration, std::function<void()> action) {
  overlay_->SetActive(true);
  loading_->SetActive(true);
  SetAsLastSibling();
  PlayLoadAnimation();
  // A second Show replaces the first one's timer, which could otherwise take the cover down too
  // soon. The replaced action is not run.
  pendingHide_.Cancel();
  pendingHide_ = engine::Timer::Schedule(this, duration, [this, action = std::move(action)] {
    // Comes before the action, so an action that calls Show again does not have its new cover
    // hidden here.
    Hide();
    if (action) action();
  });
  SetInputEnabled(false);
}

void TopOverlay::Hide() {
  pendingHide_.Cancel();
  overlay_->SetActive(false);
  loading_->SetActive(false);
  StopLoadAnimation();
  SetInputEnabled(true);
}

void TopOverlay::PlayLoadAnimation() {
  // Ends a turn still running, so two tweens never rotate the mark at once.
  StopLoadAnimation();
  loading_->SetLocalRotation(0);
  // Clockwise is a negative angle on a y-up canvas.
  turn_ = engine::DORotate(*loading_, -360.0f, kTurnSeconds);
  // Each loop runs from 0 to -360 and restarts at 0, which is the same angle, so with linear speed
  // the mark seems to turn without a break.
  turn_->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
}

void TopOverlay::StopLoadAnimation() {
  if (turn_) turn_->Kill();
  turn_.reset();
}

}  // namespace tarvex
