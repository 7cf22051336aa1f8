/*
 * Shows one month gift in its collection states and passes a tap on to the action its owner has
 * set. SetState applies a look at once and is meant for building the bar, while ToStateCollect
 * plays the change to collected after a tap. The button's interactable flag is the one record of
 * whether the gift can be tapped. SetGiftBoxType and SetState use the children made in OnCreate,
 * so the item has to be created first.
 */
#include "dialogs/DailyChallengeRewardItem.h"

#include <array>

#include "dialogs/GiftBox.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tarvex {
namespace {
constexpr std::array<int, 4> kBoxTypes{2, 3, 0, 1};
constexpr engine::Vec2 kSize{110, 110};
}  // namespace

void DailyChallengeRewardItem::OnCreate() {
  SetSize(kSize);
  imageLight_ = Create<engine::Image>("ImageLight", "Art/Challenge/glow.svg");
  imageLight_->SetSize({200, 200});
  imageLight_->SetRaycastTarget(false);
  imageLight_->SetActive(false);
  // The whole gift is the button; its own picture is transparent.
  button_ = Create<engine::Button>("Button");
  button_->SetSize(kSize);
  button_->SetRaycastTarget(true);
  giftBoxArea_ = button_->Create<engine::Node>("GiftBoxArea");
  imageMark_ = Create<engine::Image>("ImageMark", "Art/Rewards/check.svg");
  imageMark_->SetSize({56, 56});
  imageMark_->SetLocalPosition({34, -30});
  imageMark_->SetFill({engine::ImageFill::Method::Radial360});
  imageMark_->SetActive(false);
  click_ = button_->onClick.Subscribe([this] { OnButtonClick(); });
  // Nothing can be tapped until SetState finds the gift collectable.
  SetClickable(false);
}

DailyChallengeRewardItem& DailyChallengeRewardItem::SetGiftBoxType(int type) {
  // An index outside 0 to 3 leaves the type as it was, at first 0, and a box is still built.
  if (type >= 0 && type < static_cast<int>(kBoxTypes.size()))
    giftType_ = kBoxTypes[static_cast<std::size_t>(type)];
  // The old box goes first, so that repeated calls do not stack boxes in the area.
  if (giftBox_) giftBox_->Destroy();
  giftBox_ = giftBoxArea_->Create<Corvane::GiftBox>();
  giftBox_->SetType(giftType_).SetScale(kBoxScale);
  return *this;
}

DailyChallengeRewardItem& DailyChallengeRewardItem::SetPosition(engine::Vec2 position) {
  SetLocalPosition(position);
  return *this;
}

DailyChallengeRewardItem& DailyChallengeRewardItem::SetState(State state) {
  // The pulse loops without end, so it must be stopped before any new state, or it would run on
  // behind a hidden glow.
  StopPulse();
  switch (state) {
    case State::Collected:
      imageMark_->SetActive(true);
      imageMark_->SetFillAmount(1);
      imageLight_->SetActive(false);
      SetClickable(false);
      break;
    case State::CanCollect:
      imageMark_->SetActive(false);
      imageLight_->SetActive(true);
      pulse_ = engine::DOScale(*imageLight_, kPulse, kPulseTime);
      // Yoyo plays each 0.5 s step forwards and then backwards, so a full pulse from normal size
      // to 1.05 and back takes one second.
      pulse_->SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
      SetClickable(true);
      break;
    case State::NeedCollect:
      imageMark_->SetActive(false);
      imageLight_->SetActive(false);
      SetClickable(false);
      break;
    default:
      SetClickable(false);
      break;
  }
  return *this;
}

DailyChallengeRewardItem& DailyChallengeRewardItem::SetOnClick(std::function<void()> action) {
  onClick_ = std::move(action);
  return *this;
}

void DailyChallengeRewardItem::OnButtonClick() {
  if (!IsClickable()) return;
  // Locked before the action runs, so a second tap cannot start it again.
  SetClickable(false);
  if (onClick_) onClick_();
}

void DailyChallengeRewardItem::ToStateCollect() {
  StopPulse();
  imageMark_->SetActive(true);
  // The mark is emptied first and then filled around the circle to 1 in kMarkFill seconds.
  imageMark_->SetFillAmount(0);
  engine::NodeRef<engine::Image> mark(imageMark_);
  // The getter and setter hold a NodeRef, because the tween may outlive the image; the getter then
  // reports 1, the end value.
  mark_ = engine::DOValue(
      *imageMark_, [mark] { return mark ? mark->Fill().amount : 1.0f; },
      [mark](float v) {
        if (mark) mark->SetFillAmount(v);
      },
      1, kMarkFill);
  mark_->SetEase(engine::Ease::InOutSine);
  // The glow fades to alpha 0 here, where SetState would switch it off at once.
  glow_ = engine::DOFade(*imageLight_, 0, kGlowFade);
  glow_->SetEase(engine::Ease::InOutSine);
  SetClickable(false);
}

void DailyChallengeRewardItem::SetClickable(bool clickable) { button_->SetInteractable(clickable); }

bool DailyChallengeRewardItem::IsClickable() const { return button_->Interactable(); }

void DailyChallengeRewardItem::StopPulse() {
  if (pulse_) pulse_->Kill();
  pulse_.reset();
}

}  // namespace tarvex
