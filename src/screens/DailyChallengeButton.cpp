/*
 * Redraws the button from the day's challenge state in UpdateUI, which also runs when the reward
 * gift event fires after the start. The badge and the wiggle exclude each other: a day not started
 * shows the mark, a score of 3 shows the check, and anything in between hides the badge and
 * wiggles.
 */
#include "screens/DailyChallengeButton.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Button.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/TimeStrategy.h"
#include "screens/BadgeNumber.h"
#include "screens/DialogController.h"
#include "screens/FlowStyle.h"

namespace tarvex {
namespace {
using Corvane::Strategy::DailyChallengeStrategy;
using Corvane::Strategy::TimeStrategy;
}  // namespace

void DailyChallengeButton::AddContent() {
  imageLight()->SetActive(false);
  text_ = FlowStyle::AddText(*button(), "Text", "", 64, FlowStyle::kBrown, {110, 80});
  text_->SetLocalPosition({0, -14});
}

void DailyChallengeButton::OnClick() {
  if (DialogController* dialogs = DialogController::instance())
    dialogs->ShowDialog(DialogType::DailyChallenge, DialogShow::REPLACE_CURRENT);
}

void DailyChallengeButton::OnStart() {
  HomeBadgeButton::OnStart();
  Keep(DailyChallengeStrategy::OnUpdateRewardGift().Subscribe([this] { UpdateUI(); }));
}

void DailyChallengeButton::UpdateVisible() {
  SetActive(DailyChallengeStrategy::IsShowDailyChallengeButton());
}

void DailyChallengeButton::UpdateUI() {
  const engine::DateTime today = TimeStrategy::Time();
  text_->SetString(fmt::format("{0}", today.Day()));
  const bool gift = DailyChallengeStrategy::HasNewCollect(today);
  button()->SetPicture(Sprite(gift));
  imageLight()->SetActive(gift);
  auto day = DailyChallengeStrategy::GetDayInfo(today);
  // Without info for the day, the badge and the wiggle stay as the last update left them.
  if (!day) return;
  if (!day->startChallenge) {
    badgeNumber()->SetActive(true);
    badgeNumber()->SetMark();
    StopWiggle();
  } else if (day->levelScore == 3) {
    badgeNumber()->SetActive(true);
    badgeNumber()->SetComplete();
    StopWiggle();
  } else {
    badgeNumber()->SetActive(false);
    StartWiggle();
  }
}

void DailyChallengeButton::StartWiggle() {
  // UpdateUI can come here repeatedly; a running wiggle is kept so its wait does not start over.
  if (sequence_) return;
  auto wiggle = engine::Sequence::Create();
  wiggle->AppendInterval(kWiggleWait);
  for (float angle : kWiggle) {
    auto turn = engine::DORotate(*button(), angle, kWiggleStep);
    turn->SetEase(engine::Ease::InOutSine);
    wiggle->Append(turn);
  }
  // One round lasts 6 + 8 * 0.05 = 6.4 seconds and ends at angle 0, so restarting causes no jump.
  wiggle->SetLoops(-1, engine::LoopType::Restart).SetLink(this);
  sequence_ = wiggle;
}

void DailyChallengeButton::StopWiggle() {
  if (sequence_) sequence_->Kill();
  sequence_.reset();
  // A kill can land in mid-turn, so the button is set upright by hand.
  button()->SetLocalRotation(0);
}

}  // namespace tarvex
