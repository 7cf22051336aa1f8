/*
 * Plays one coin's flight as a single sequence: a hop to a random nearby point, two bounces, a
 * pause and the flight to the target. SetFlight must come before Play, which reads the stored
 * start, target and scale. The hop and flight move the node itself, while the bounces move only
 * the picture inside it.
 */
#include "dialogs/CoinAnimation1.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Image.h"

namespace tarvex {
namespace {

// One arc `height` high from `from` to `to`, as a value tween of the node's local position.
engine::TweenPtr Jump(engine::Node& node, engine::Vec2 from, engine::Vec2 to, float height,
                      float duration) {
  engine::NodeRef<engine::Node> ref(&node);
  // The getter and setter share this progress value, which must outlive the function because the
  // tween calls them later.
  auto t = std::make_shared<float>(0);
  return engine::DOValue(
      node, [t] { return *t; },
      [ref, t, from, to, height](float v) {
        *t = v;
        // The added arc is zero at both ends and peaks halfway: for a height of 100 it gives 75 at
        // v = 0.25 and 100 at 0.5.
        if (ref) ref->SetLocalPosition(from + (to - from) * v + engine::Vec2{0, 4 * height * v * (1 - v)});
      },
      1, duration);
}

}  // namespace

CoinAnimation1::CoinAnimation1(std::string picture, engine::Vec2 size)
    : engine::Node("Coin"), picture_(std::move(picture)), pictureSize_(size) {}

void CoinAnimation1::OnCreate() {
  SetSize(pictureSize_);
  auto* image = Create<engine::Image>("Picture", picture_);
  image->SetSize(pictureSize_);
  image->SetPreserveAspect(true);
  inner_ = image;
}

void CoinAnimation1::SetFlight(engine::Vec2 start, engine::Vec2 target, float targetScale) {
  start_ = start;
  target_ = target;
  targetScale_ = targetScale;
}

// Must match the steps in Play: 0.5 + 1 + 0.25 + 1 = 2.75 s for coin 0, and 2.95 s for coin 4.
float CoinAnimation1::FlightTime(int index) {
  return kJumpTime + 2 * kBounceTime + kWait + kFlyTime + kFlyTimePerIndex * index;
}

void CoinAnimation1::Play(int index) {
  SetLocalPosition(start_);
  const float angle = engine::Random::Range(0.0f, 6.2831853f);
  // The square root spreads landings evenly over the disc instead of crowding the centre: a value
  // of 0.25 gives radius 50, which encloses a quarter of the area.
  const float radius = kScatter * std::sqrt(engine::Random::Value());
  const engine::Vec2 landing = start_ + engine::Vec2{std::cos(angle), std::sin(angle)} * radius;

  auto grow = engine::DOScale(*this, targetScale_, kJumpTime);
  grow->SetEase(engine::Ease::OutSine);
  auto fly = engine::DOLocalMove(*this, target_, kFlyTime + kFlyTimePerIndex * index);
  fly->SetEase(engine::Ease::InBack);
  engine::NodeRef<CoinAnimation1> self(this);
  auto sequence = engine::Sequence::Create();
  // Growth is joined to the hop, so the coin reaches its target scale as it lands. The bounces
  // start and end at the same point, leaving only their arcs.
  sequence->Append(Jump(*this, start_, landing, kJumpHeight, kJumpTime))
      .Join(grow)
      .Append(Jump(*inner_, {}, {}, kBounceHeights[0], kBounceTime))
      .Append(Jump(*inner_, {}, {}, kBounceHeights[1], kBounceTime))
      .AppendInterval(kWait)
      .Append(fly)
      .AppendCallback([self, index] {
        if (self && self->onComplete_) self->onComplete_(index);
      });
  sequence->SetLink(this);
  flight_ = sequence;
}

}  // namespace tarvex
