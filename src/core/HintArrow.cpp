/*
 * Carries one arrow along a curve while it turns from its entry to its exit heading, all in a
 * single sequence kept in anim_. Fade flags are read when Move starts, so they must be set before
 * it. A new Move, Init or DestroySelf first kills the sequence still held.
 */
#include "core/HintArrow.h"

#include <utility>

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Image.h"

namespace tarvex {

HintArrow::HintArrow() : engine::Node("HintArrow") {
  auto* chevron = Create<engine::Image>("Chevron", "Art/Hints/arrow.svg");
  chevron->SetSize({kEdge, kEdge});
  chevron->SetRaycastTarget(false);
}

void HintArrow::Init() {
  if (anim_) anim_->Kill();
  anim_.reset();
  SetAlpha(0);
  SetActive(true);
}

void HintArrow::Move(float duration, engine::Vec2 start, const std::array<engine::Vec2, 3>& curve,
                     float inAngle, float outAngle, float timePosition,
                     std::function<void(HintArrow&)> onComplete) {
  if (anim_) anim_->Kill();
  SetActive(true);
  SetAlpha(isFadeIn_ ? 0.0f : 1.0f);
  SetLocalPosition(start);
  SetLocalRotation(inAngle);

  engine::PathOptions options;
  options.type = engine::PathOptions::Type::CubicBezier;
  options.local = true;
  auto seq = engine::Sequence::Create();
  engine::TweenPtr path = engine::DOPath(*this, {curve[0], curve[1], curve[2]}, duration, options);
  path->SetEase(engine::Ease::Linear);
  engine::TweenPtr turn = engine::DORotate(*this, outAngle, duration);
  turn->SetEase(engine::Ease::Linear);
  seq->Insert(0, path);
  seq->Insert(0, turn);
  if (isFadeIn_) seq->Insert(0, engine::DOFade(*this, 1, kFadeTime));
  // The fade-out ends together with the path: for a duration of 1 it starts at 0.75. The duration
  // must therefore be at least kFadeTime.
  if (isFadeOut_) seq->Insert(duration - kFadeTime, engine::DOFade(*this, 0, kFadeTime));
  engine::NodeRef<HintArrow> self(this);
  seq->InsertCallback(duration, [self, onComplete = std::move(onComplete)] {
    HintArrow* arrow = self.Get();
    // If the arrow is gone by now, the owner's callback is skipped too, since it takes a live
    // arrow.
    if (!arrow) return;
    arrow->SetAlpha(0);
    if (onComplete) onComplete(*arrow);
  });
  seq->SetTimeScale(timeScale_);
  seq->SetLink(this);
  anim_ = seq;
  // The jump comes after anim_ is stored, so that whatever it triggers already finds this sequence
  // as the current one.
  if (timePosition > 0) seq->Goto(timePosition, true);
}

bool HintArrow::Moving() const { return anim_ && anim_->IsActive() && !anim_->IsComplete(); }

void HintArrow::DestroySelf() {
  if (anim_) anim_->Kill();
  anim_.reset();
  Destroy();
}

}  // namespace tarvex
