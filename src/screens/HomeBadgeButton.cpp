/*
 * Builds the glow, button and badge in OnCreate, then lets the subclass decide visibility and look
 * in OnStart. Clicks and level unlocks reach the subclass through subscriptions held until
 * OnDestroy.
 */
#include "screens/HomeBadgeButton.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "persistence/Config.h"
#include "screens/BadgeNumber.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr engine::Vec2 kSize{160, 160};
}  // namespace

void HomeBadgeButton::OnCreate() {
  SetSize(kSize);
  imageLight_ = Create<engine::Image>("ImageLight", "Art/Challenge/glow.svg");
  imageLight_->SetSize({300, 300});
  // The glow is larger than the button, 300 against 160, and would otherwise catch clicks around
  // it.
  imageLight_->SetRaycastTarget(false);
  button_ = Create<engine::Button>("Button", sprites_[0]);
  button_->SetSize(kSize);
  AddContent();
  // Created last so that it draws over the button and the subclass's content.
  badgeNumber_ = Create<BadgeNumber>();
  badgeNumber_->SetLocalPosition({58, 58});
  Keep(button_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    OnClick();
  }));
}

void HomeBadgeButton::OnStart() {
  UpdateVisible();
  UpdateUI();
  // A relative full turn at linear speed ends where it began, so each restart is seamless.
  engine::DORotate(*imageLight_, -360, kGlowTurn)
      ->SetRelative(true)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  Keep(Config::OnUnlockLevel().Subscribe([this] { UpdateVisible(); }));
}

void HomeBadgeButton::OnDestroy() { subscriptions_.clear(); }

void HomeBadgeButton::Keep(engine::Subscription subscription) {
  subscriptions_.push_back(std::move(subscription));
}

}  // namespace tarvex
