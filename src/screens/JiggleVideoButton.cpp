/*
 * Rocks a video button from side to side in an endless tween loop while a reward video is ready.
 * Loading and showing both lead to StartJiggle, which replaces the running loop, and hiding stops
 * the loop before turning the button level.
 */
#include "screens/JiggleVideoButton.h"

#include <array>

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {

JiggleVideoButton::JiggleVideoButton(std::string name, std::string picture)
    : VideoButton(std::move(name), std::move(picture)) {}

void JiggleVideoButton::InitHandler(bool isLoaded) {
  VideoButton::InitHandler(isLoaded);
  if (isShow() && isLoaded) StartJiggle();
}

void JiggleVideoButton::StartJiggle() {
  StopJiggle();
  auto sequence = engine::Sequence::Create();
  sequence->AppendInterval(interval);
  // Eight turns of 0.05 s after a 6 s wait make one round 6.4 s long; ending on 0 lets the next
  // wait begin level.
  const std::array<float, 8> steps = {angle, 0, -angle, 0, angle, 0, -angle, 0};
  for (float to : steps) {
    engine::TweenPtr turn = engine::DORotate(*this, to, duration);
    turn->SetEase(engine::Ease::InOutSine);
    sequence->Append(turn);
  }
  sequence->SetLoops(-1, engine::LoopType::Restart);
  sequence->SetLink(this);
  jiggle_ = sequence;
}

void JiggleVideoButton::StopJiggle() {
  if (jiggle_) jiggle_->Kill();
  jiggle_.reset();
}

void JiggleVideoButton::ShowHandler() {
  VideoButton::ShowHandler();
  if (IsRewardLoaded()) StartJiggle();
}

void JiggleVideoButton::HideHandler() {
  StopJiggle();
  engine::DORotate(*this, 0, duration)->SetEase(engine::Ease::InOutSine);
  VideoButton::HideHandler();
}

}  // namespace tarvex
