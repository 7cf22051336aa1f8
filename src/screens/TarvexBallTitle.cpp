/*
 * Builds the title picture in OnCreate with the ball on the first way-point, then OnStart sets it
 * rolling to the last way-point and back without end. OnDestroy stops the animation.
 */
#include "screens/TarvexBallTitle.h"

#include "engine/runtime/PathTween.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Image.h"

namespace tarvex {
namespace {
constexpr engine::Vec2 kSize{640, 360};
constexpr float kBallEdge = 100;
}  // namespace

TarvexBallTitle::TarvexBallTitle() : engine::Node("TarvexBallTitle") {}

void TarvexBallTitle::OnCreate() {
  SetSize(kSize);
  auto* track = Create<engine::Image>("Track", "Art/Screens/title_track.svg");
  track->SetSize(kSize);
  track->SetPreserveAspect(true);
  // Along the straight from the first tile, then into the bend that leaves the third one.
  paths_ = {{-230, 32}, {-30, 32}, {84, 32}, {161, 10}, {180, -24}};
  auto* ball = Create<engine::Image>("Ball", "Art/Screens/title_ball.svg");
  ball->SetSize({kBallEdge, kBallEdge});
  ball->SetLocalPosition(paths_.front());
  ball_ = ball;
}

void TarvexBallTitle::OnStart() {
  engine::PathOptions along;
  // The way-points are in this node's units, so the tween has to move the ball's local position.
  along.local = true;
  // The ball already stands on the first point, so only the four after it are travelled to.
  std::vector<engine::Vec2> ahead(paths_.begin() + 1, paths_.end());
  engine::TweenPtr roll = engine::PathTween::Create(*ball_, std::move(ahead), kRoll, along);
  roll->SetEase(engine::Ease::InOutQuart);
  auto sequence = engine::Sequence::Create();
  sequence->AppendInterval(kWait).Append(roll).AppendInterval(kWait);
  // Yoyo plays every second pass backwards, so the closing wait of one pass meets the same wait of
  // the next: the ball rests 1 + 1 = 2 s at each turn.
  sequence->SetLoops(-1, engine::LoopType::Yoyo);
  sequence->SetLink(this);
  animation_ = sequence;
}

void TarvexBallTitle::OnDestroy() {
  // The sequence loops without end, so it would not finish by itself.
  if (animation_) animation_->Kill();
  animation_.reset();
}

}  // namespace tarvex
