/*
 * Builds the calendar button from a glow, a picture button, a day number and a badge, and redraws
 * them from the daily challenge rules. OnCreate makes the children; OnStart needs them in place,
 * since it draws the first state, starts the glow turning and subscribes to the two events that
 * trigger a redraw. UpdateVisible switches the node as a whole, while UpdateUI picks picture,
 * glow, badge and wiggle from today's record. sequence_ doubles as the flag that a wiggle is
 * running.
 */
#include "dialogs/DailyChallengeButton.h"

#include <fmt/format.h>

#include "dialogs/BadgeNumber.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Button.h"
#include "persistence/Config.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/TimeStrategy.h"
#include "scene/FlowStyle.h"
#include "screens/DialogController.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
using Corvane::Strategy::DailyChallengeStrategy;
using Corvane::Strategy::TimeStrategy;
constexpr engine::Vec2 kSize{160, 160};
}  // namespace

void DailyChallengeButton::OnCreate() {
  SetSize(kSize);
  imageLight_ = Create<engine::Image>("ImageLight", "Art/Challenge/glow.svg");
  imageLight_->SetSize({300, 300});
  // The glow is wider than the button, 300 against 160, and must not catch taps around it.
  imageLight_->SetRaycastTarget(false);
  imageLight_->SetActive(false);
  button_ = Create<engine::Button>("Button", sprites[0]);
  button_->SetSize(kSize);
  text_ = FlowStyle::AddText(*button_, "Text", "", 64, FlowStyle::kBrown, {110, 80});
  text_->SetLocalPosition({0, -14});
  badgeNumber_ = Create<BadgeNumber>();
  badgeNumber_->SetLocalPosition({58, 58});
  subscriptions_.push_back(button_->onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::DailyChallenge, DialogShow::REPLACE_CURRENT);
  }));
}

void DailyChallengeButton::OnStart() {
  UpdateVisible();
  UpdateUI();
  // A relative turn of -360 degrees ends where it began, so the endless restart shows no jump.
  engine::DORotate(*imageLight_, -360, kGlowTurn)
      ->SetRelative(true)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  subscriptions_.push_back(Config::OnUnlockLevel().Subscribe([this] { UpdateVisible(); }));
  subscriptions_.push_back(
      DailyChallengeStrategy::OnUpdateRewardGift().Subscribe([this] { UpdateUI(); }));
}

void DailyChallengeButton::OnDestroy() { subscriptions_.clear(); }

void DailyChallengeButton::UpdateVisible() {
  SetActive(DailyChallengeStrategy::IsShowDailyChallengeButton());
}

void DailyChallengeButton::UpdateUI() {
  const engine::DateTime today = TimeStrategy::Time();
  text_->SetString(fmt::format("{0}", today.Day()));
  const bool gift = DailyChallengeStrategy::HasNewCollect(today);
  button_->SetPicture(sprites[gift ? 1 : 0]);
  imageLight_->SetActive(gift);
  // Without a record for today, badge and wiggle keep their last state; number, picture and glow
  // are already updated.
  auto day = DailyChallengeStrategy::GetDayInfo(today);
  if (!day) return;
  if (!day->startChallenge) {
    badgeNumber_->SetActive(true);
    badgeNumber_->SetMark();
    StopWiggle();
  } else if (day->levelScore == 3) {
    badgeNumber_->SetActive(true);
    badgeNumber_->SetComplete();
    StopWiggle();
  } else {
    badgeNumber_->SetActive(false);
    StartWiggle();
  }
}

void DailyChallengeButton::StartWiggle() {
  // UpdateUI may run many times, and a second sequence would fight the first over the button's
  // rotation.
  if (sequence_) return;
  auto wiggle = engine::Sequence::Create();
  wiggle->AppendInterval(kWiggleWait);
  // Eight turns of 0.05 s make 0.4 s of wiggle after the 6 s wait, so one loop lasts 6.4 s. The
  // last angle is 0, which lets the loop restart upright.
  for (float angle : kWiggle) {
    auto turn = engine::DORotate(*button_, angle, kWiggleStep);
    turn->SetEase(engine::Ease::InOutSine);
    wiggle->Append(turn);
  }
  wiggle->SetLoops(-1, engine::LoopType::Restart).SetLink(this);
  sequence_ = wiggle;
}

void DailyChallengeButton::StopWiggle() {
  if (sequence_) sequence_->Kill();
  sequence_.reset();
  // A killed sequence can leave the button in mid-turn, so it is set upright here.
  button_->SetLocalRotation(0);
}

}  // namespace tarvex
