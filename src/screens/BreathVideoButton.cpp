/*
 * Keeps one looping tween between ShowHandler and HideHandler, driving the content's scale and,
 * when one is set, the glow's alpha. Showing runs the base handler and then starts the loop;
 * hiding stops the loop, starts the settle tweens and then runs the base handler.
 */
#include "screens/BreathVideoButton.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {

BreathVideoButton::BreathVideoButton(std::string name, std::string picture)
    : VideoButton(std::move(name), std::move(picture)) {}

engine::Node* BreathVideoButton::buttonContent() const {
  return buttonContent_ ? buttonContent_.Get() : const_cast<BreathVideoButton*>(this);
}

void BreathVideoButton::StartBreath() {
  StopBreath();
  engine::Node& content = *buttonContent();
  content.SetLocalScale(scaleRange.x);
  auto sequence = engine::Sequence::Create();
  engine::TweenPtr swell = engine::DOScale(content, scaleRange.y, duration);
  swell->SetEase(engine::Ease::Linear);
  sequence->Append(swell);
  if (lightGroup_) {
    lightGroup_->SetAlpha(alphaRange.x);
    engine::TweenPtr glow = engine::DOFade(*lightGroup_, alphaRange.y, duration);
    glow->SetEase(engine::Ease::Linear);
    sequence->Join(glow);
  }
  // Yoyo plays every second pass backwards: with a duration of 0.75, a full breath takes 1.5
  // seconds.
  sequence->SetLoops(-1, engine::LoopType::Yoyo);
  sequence->SetLink(this);
  breath_ = sequence;
}

void BreathVideoButton::StopBreath() {
  if (breath_) breath_->Kill();
  breath_.reset();
}

void BreathVideoButton::ShowHandler() {
  VideoButton::ShowHandler();
  StartBreath();
}

void BreathVideoButton::HideHandler() {
  // Killed first, or the endless loop would fight the settle tweens over the same scale and alpha.
  StopBreath();
  engine::DOScale(*buttonContent(), scaleRange.x, kSettleSeconds)->SetEase(engine::Ease::Linear);
  if (lightGroup_)
    engine::DOFade(*lightGroup_, alphaRange.x, kSettleSeconds)->SetEase(engine::Ease::Linear);
  VideoButton::HideHandler();
}

}  // namespace tarvex
