/*
 * Animates a hand picture in an endless loop, either dragging between two points or pressing in
 * place. The caller sets the points and speed first, then calls PlayMove or PlayPress, which stops
 * the running loop and builds a new sequence in animation_. Both loops begin with Reset, so each
 * round starts from the same state.
 */
#include "guides/GuideHand.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {
using engine::Eased;

GuideHand::GuideHand() : engine::Image("GuideHand", "Art/Guide/hand.svg") {
  SetSize({kEdge, kEdge});
  // The fingertip, near the picture's top-left, is the point that touches the tile.
  SetPivot({0.3f, 0.85f});
  SetRaycastTarget(false);
  SetAlpha(0);
}

GuideHand& GuideHand::SetStartAndEnd(engine::Vec2 start, engine::Vec2 end) {
  startPosition_ = start;
  endPosition_ = end;
  return *this;
}

GuideHand& GuideHand::SetSpeed(float speed) {
  moveSpeed_ = speed;
  return *this;
}

GuideHand& GuideHand::SetPosition(engine::Vec2 position) {
  SetLocalPosition(position);
  return *this;
}

void GuideHand::Reset() {
  SetAlpha(0);
  SetLocalScale(1);
  SetLocalPosition(startPosition_);
}

void GuideHand::Stop() {
  if (animation_) animation_->Kill();
  animation_.reset();
}

void GuideHand::PlayMove() {
  Stop();
  Reset();
  float distance = engine::Distance(startPosition_, endPosition_);
  // Speed is in distance units per second: 300 units at speed 600 take 0.5 seconds. A speed of
  // zero or less gives a time of 0.
  moveTime_ = moveSpeed_ > 0 ? distance / moveSpeed_ : 0;
  auto s = engine::Sequence::Create();
  engine::NodeRef<GuideHand> self(this);
  s->AppendCallback([self] {
    if (self) self->Reset();
  });
  s->Append(Eased(engine::DOFade(*this, 1, kFadeInTime), engine::Ease::InOutQuad));
  s->Append(Eased(engine::DOLocalMove(*this, endPosition_, moveTime_), engine::Ease::InOutQuad));
  // Runs alongside the move; InExpo keeps the hand visible for most of the way and fades it near
  // the end.
  s->Join(Eased(engine::DOFade(*this, 0, moveTime_), engine::Ease::InExpo));
  s->SetLoops(-1).SetLink(this);
  animation_ = s;
}

void GuideHand::PlayPress() {
  Stop();
  Reset();
  auto s = engine::Sequence::Create();
  engine::NodeRef<GuideHand> self(this);
  s->AppendCallback([self] {
    if (self) self->Reset();
  });
  s->Append(Eased(engine::DOFade(*this, 1, kPressFadeTime), engine::Ease::InOutSine));
  // Swings 0 and 2 shrink the hand, 1 and 3 restore it: two presses in 4 x 0.25 = 1 second.
  for (int swing = 0; swing < 4; ++swing) {
    s->Append(Eased(engine::DOScale(*this, swing % 2 == 0 ? kPressScale : 1.0f, kPressSwing),
                    engine::Ease::InOutSine));
  }
  s->Append(Eased(engine::DOFade(*this, 0, kPressFadeTime), engine::Ease::InOutSine));
  s->SetLoops(-1).SetLink(this);
  animation_ = s;
}

void GuideHand::OnDestroy() {
  Stop();
  engine::Image::OnDestroy();
}

}  // namespace tarvex
