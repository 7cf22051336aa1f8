/*
 * Offers the same continuation at two prices in turn and runs one stored action whichever is paid.
 * The current offer is held in `typeIndex_`, and `checkTime_` says how long it stands; TypeCheck
 * sets both together. InitHandler starts the timer, OnUpdate asks TypeCheck for a change when the
 * time is up, and Flip animates the swap.
 */
#include "dialogs/ChallengeResurrectButton.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationController.h"
#include "rules/ChallengeStrategy.h"
#include "rules/CurrencyController.h"
#include "screens/Sound.h"
#include "screens/Toast.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ChallengeStrategy;
constexpr float kHiddenScale = 0.01f;
}  // namespace

ChallengeResurrectButton::ChallengeResurrectButton()
    : VideoButton("ResurrectButton", "Art/Dialogs/button_green.svg") {
  setRequestSource(RewardRequestSource::Resurrect);
}

void ChallengeResurrectButton::OnCreate() {
  VideoButton::OnCreate();
  SetSize({320, 130});
  image_ = Create<engine::Node>("Image");
  // Both contents sit under the image node, so Flip can scale them together without touching the
  // button itself.
  contents_[kGem] = image_->Create<engine::Node>("ContentGem");
  auto* gem = contents_[kGem]->Create<engine::Image>("Gem", "Art/Header/ruby.svg");
  gem->SetSize({80, 80});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({-55, 6});
  textGem_ = contents_[kGem]->Create<engine::Text>("TextGem");
  engine::TextStyle style;
  style.size = 56;
  style.bold = true;
  textGem_->SetStyle(style);
  textGem_->SetColor(engine::Color::White());
  textGem_->SetSize({150, 100});
  textGem_->SetLocalPosition({55, 6});
  contents_[kVideo] = image_->Create<engine::Node>("ContentVideo");
  AddVideoMark({135, 90}, {0, 4})->SetParent(contents_[kVideo], false);
  ShowContent();
}

void ChallengeResurrectButton::InitHandler(bool) {
  // The offer starts as gems, so this first check turns it to the video at once if one is loaded;
  // no flip is played.
  TypeCheck();
  timer_.Start();
  ShowContent();
  textGem_->SetString(fmt::format("×{0}", ChallengeStrategy::resurrectGem));
}

bool ChallengeResurrectButton::TypeCheck() {
  // A video always gives way to the price, even if another is loaded. From the price, a missing
  // video returns false, leaving gems up for another 5 s before the next check.
  if (typeIndex_ == kVideo) {
    typeIndex_ = kGem;
    checkTime_ = gemTime;
    return true;
  }
  if (IsRewardLoaded()) {
    typeIndex_ = kVideo;
    checkTime_ = videoTime;
    return true;
  }
  return false;
}

void ChallengeResurrectButton::ShowContent() {
  contents_[kGem]->SetActive(typeIndex_ == kGem);
  contents_[kVideo]->SetActive(typeIndex_ == kVideo);
}

void ChallengeResurrectButton::OnUpdate(float dt) {
  VideoButton::OnUpdate(dt);
  // The timer restarts whether or not the offer changes, so each check begins a new full wait.
  if (timer_.Elapsed() <= checkTime_) return;
  timer_.Restart();
  if (TypeCheck()) Flip();
}

void ChallengeResurrectButton::Flip() {
  flipping_ = true;
  // `typeIndex_` has already changed while the old content is still visible, so presses are
  // blocked for the whole 0.5 s flip; otherwise a press could take the offer not yet shown.
  SetInteractable(false);
  engine::NodeRef<ChallengeResurrectButton> self(this);
  auto sequence = engine::Sequence::Create();
  engine::TweenPtr shrink = engine::DOScale(*image_, kHiddenScale, kFlipSeconds);
  shrink->SetEase(engine::Ease::InOutSine);
  engine::TweenPtr grow = engine::DOScale(*image_, 1.0f, kFlipSeconds);
  grow->SetEase(engine::Ease::InOutSine);
  sequence->Append(shrink)
      .AppendCallback([self] {
        // The contents swap at the smallest scale, where the change is hidden.
        if (self) self->ShowContent();
      })
      .Append(grow)
      .AppendCallback([self] {
        if (!self) return;
        self->flipping_ = false;
        self->SetInteractable(true);
      });
  sequence->SetLink(this);
}

void ChallengeResurrectButton::OnClick() {
  if (typeIndex_ == kVideo) {
    VideoButton::OnClick();
    return;
  }
  Sound::PlayDefaultButton();
  // The action runs only after the debit succeeds; a refusal leaves the offer standing.
  if (!CurrencyController::DebitBalance(ChallengeStrategy::resurrectGem)) {
    Toast::ShowMessage(LocalizationController::GetText("You don't have enough gems"),
                       kToastSeconds);
    return;
  }
  if (resurrect_) resurrect_();
}

void ChallengeResurrectButton::VideoFinishHandler() {
  // The video pays with the continued run, not with gems.
  if (resurrect_) resurrect_();
}

}  // namespace tarvex
