/*
 * Builds a button with a glow and a number badge, then keeps all three in step with the
 * achievement rules. OnCreate makes the nodes, and OnStart draws the first state before
 * subscribing to later changes. A level unlock rechecks only visibility, while achievement
 * progress redraws only the picture, glow and badge.
 */
#include "dialogs/AchievementButton.h"

#include "dialogs/BadgeNumber.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "persistence/Config.h"
#include "rules/AchievementStrategy.h"
#include "screens/CUtils.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
using Corvane::Strategy::AchievementStrategy;
constexpr engine::Vec2 kSize{160, 160};
}  // namespace

void AchievementButton::OnCreate() {
  SetSize(kSize);
  imageLight_ = Create<engine::Image>("ImageLight", "Art/Challenge/glow.svg");
  imageLight_->SetSize({300, 300});
  // The glow is 300 wide against the button's 160, so it must not catch presses around the button.
  imageLight_->SetRaycastTarget(false);
  button_ = Create<engine::Button>("Button", sprites[0]);
  button_->SetSize(kSize);
  badgeNumber_ = Create<BadgeNumber>();
  badgeNumber_->SetLocalPosition({58, 58});
  subscriptions_.push_back(button_->onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    CUtils::LoadScene(kAchievementScene, true);
  }));
}

void AchievementButton::OnStart() {
  UpdateVisible();
  UpdateUI();
  // A relative full turn at linear speed ends where it began, so each restart is seamless.
  engine::DORotate(*imageLight_, -360, kGlowTurn)
      ->SetRelative(true)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  subscriptions_.push_back(Config::OnUnlockLevel().Subscribe([this] { UpdateVisible(); }));
  subscriptions_.push_back(
      AchievementStrategy::OnAchievementProgressChanged().Subscribe([this] { UpdateUI(); }));
}

void AchievementButton::OnDestroy() { subscriptions_.clear(); }

void AchievementButton::UpdateVisible() {
  SetActive(AchievementStrategy::IsShowAchievementButton());
}

void AchievementButton::UpdateUI() {
  // One count drives everything: 3 waiting gives picture 1, the glow and a badge of 3; 0 gives
  // picture 0 and hides both.
  const int waiting = AchievementStrategy::CheckChievementComplete();
  button_->SetPicture(sprites[waiting > 0 ? 1 : 0]);
  imageLight_->SetActive(waiting > 0);
  badgeNumber_->SetActive(waiting > 0);
  if (waiting > 0) {
    badgeNumber_->SetNumber(waiting);
  } else {
    badgeNumber_->SetComplete();
  }
}

}  // namespace tarvex
