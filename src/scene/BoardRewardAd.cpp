/*
 * Shows and hides the rewarded-video offer by animating one number, the turn in degrees, together
 * with the alpha. The video state arrives through InitHandler, ShowHandler and HideHandler, which
 * all end in TurnTo; facing_ records the side being turned to, even while the tween still runs.
 * OnUpdate watches for the end of the level and sets off the regular rocking, which moves content_
 * alone and so never disturbs the turn on the outer node.
 */
#include "scene/BoardRewardAd.h"

#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Math.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/ConfigController.h"
#include "scene/MainController.h"

namespace tarvex {
namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
}  // namespace

BoardRewardAd::BoardRewardAd() : VideoButton("BoardRewardAd", "Art/Dialogs/button_green.svg") {
  setRequestSource(RewardRequestSource::Board);
  setHideInAdNotAvailable(true);
  setShowGemAnimation(true);
}

void BoardRewardAd::OnCreate() {
  VideoButton::OnCreate();
  setRewardGemCount(ConfigController::Config().rewardedVideoAmount);
  SetSize({460, 130});
  content_ = Create<engine::Node>("Content");
  AddVideoMark({120, 80}, {-140, 4})->SetParent(content_, false);
  auto* label = content_->Create<engine::Text>("Label");
  engine::TextStyle style;
  style.size = 56;
  style.bold = true;
  label->SetStyle(style);
  label->SetColor(engine::Color::White());
  label->SetSize({250, 110});
  label->SetLocalPosition({70, 4});
  label->SetString(fmt::format("+{0}", rewardGemCount()));
  auto* gem = content_->Create<engine::Image>("Gem", "Art/Header/ruby.svg");
  gem->SetSize({70, 70});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({170, 4});
  // Edgewise and transparent until a video is ready.
  SetTurn(kHiddenTurn);
  SetAlpha(0);
  SetInteractable(false);
}

void BoardRewardAd::InitHandler(bool isLoaded) {
  if (MainController::instance) setTarget(MainController::instance->GetRubyRegion());
  VideoButton::InitHandler(isLoaded);
  if (isShow() && isLoaded) ShowHandler();
}

void BoardRewardAd::SetTurn(float degrees) {
  // The cosine gives the width: 0 degrees is full width, 60 is half and 90 is practically nothing.
  turn_ = degrees;
  // Seen from the front, a turn about the upright axis narrows the billboard.
  SetLocalScale(engine::Vec2{std::cos(degrees * kDegrees), 1});
}

void BoardRewardAd::TurnTo(bool facing) {
  facing_ = facing;
  SetInteractable(facing);
  // The old turn has to stop first, or two tweens would write turn_ and the alpha at once. The new
  // one starts from the current turn_, so a reversal halfway does not jump.
  if (turning_) turning_->Kill();
  auto sequence = engine::Sequence::Create();
  engine::TweenPtr turn = engine::DOValue(
      *this, [this] { return turn_; }, [this](float v) { SetTurn(v); }, facing ? 0.0f : kHiddenTurn,
      kTurnSeconds);
  turn->SetEase(engine::Ease::OutBack);
  engine::TweenPtr fade = engine::DOFade(*this, facing ? 1.0f : 0.0f, kTurnSeconds);
  fade->SetEase(engine::Ease::InOutSine);
  sequence->Append(turn).Join(fade);
  sequence->SetLink(this);
  turning_ = sequence;
}

void BoardRewardAd::ShowHandler() {
  // Nothing more is paid for in a level that is won or lost.
  if (MainController::IsStop()) return;
  TurnTo(true);
  timer_.Restart();
}

void BoardRewardAd::HideHandler() {
  timer_.Stop();
  if (jiggle_) jiggle_->Kill();
  TurnTo(false);
}

void BoardRewardAd::OnUpdate(float dt) {
  VideoButton::OnUpdate(dt);
  if (!facing_) return;
  // The level can end while the billboard faces the player, so this is polled. HideHandler clears
  // facing_, which keeps the branch from running again on the next frame.
  if (MainController::IsStop()) {
    HideHandler();
    return;
  }
  if (timer_.Elapsed() < kJiggleEvery) return;
  // Restarted as the rocking begins, so the 6 s run from start to start: 2 s of movement, then 4 s
  // of rest.
  timer_.Restart();
  Jiggle();
}

void BoardRewardAd::Jiggle() {
  struct Step {
    float angle;
    float seconds;
  };
  // The outer swings cover 15 degrees in 0.25 s and the inner ones 30 in 0.5 s, so the average
  // speed stays at 60 degrees per second. The last step brings the content upright again.
  constexpr std::array<Step, 5> steps = {
      {{-15, 0.25f}, {15, 0.5f}, {-15, 0.5f}, {15, 0.5f}, {0, 0.25f}}};
  auto sequence = engine::Sequence::Create();
  for (const Step& s : steps) {
    engine::TweenPtr rock = engine::DORotate(*content_, s.angle, s.seconds);
    rock->SetEase(engine::Ease::InOutSine);
    sequence->Append(rock);
  }
  sequence->SetLink(this);
  jiggle_ = sequence;
}

}  // namespace tarvex
