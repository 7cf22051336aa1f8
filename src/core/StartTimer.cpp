/*
 * Runs a countdown as a sequence of one-second steps, each lowering the shown digit, and finishes
 * through End, which fades the node and calls the end step. Init places the digit and barrier by
 * the tile's first open side and starts the sequence. The other controls act on that sequence and,
 * apart from Pause and Resume, do nothing once it is no longer active.
 */
#include "core/StartTimer.h"

#include <fmt/format.h>

#include <utility>

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {

namespace {
constexpr int kDigits = 6;  // pictures for 0 to 5 seconds
constexpr engine::Vec2 kDigitSize{84, 84};
constexpr engine::Vec2 kRoadblockSize{26, 84};
constexpr float kNewLookScale = 0.9f;
constexpr float kDigitFromCentre = 57;
constexpr float kRoadblockFromCentre = 89;
}  // namespace

StartTimer::StartTimer() : engine::Node("StartTimer") {
  SetSize({Tile::imageSize, Tile::imageSize});
  imageRoadblock_ = Create<engine::Image>("Roadblock", "Art/Countdown/roadblock.svg");
  imageRoadblock_->SetSize(kRoadblockSize);
  imageRoadblock_->SetRaycastTarget(false);
  imageNumber_ = Create<engine::Image>("Number");
  imageNumber_->SetSize(kDigitSize);
  imageNumber_->SetRaycastTarget(false);
}

void StartTimer::Init(int time, const Tile* tile, std::function<void()> onComplete) {
  imageRoadblock_->SetSize(kRoadblockSize);
  imageRoadblock_->SetLocalScale(kNewLookScale);
  onComplete_ = std::move(onComplete);
  time_ = time;
  if (tile) {
    // The node is scaled from its own size to the tile's, so the digit and barrier offsets stay in
    // picture units whatever the tile width.
    SetLocalScale(tile->width() / Size().x);
    std::vector<Tile::Path> sides = tile->Paths();
    if (!sides.empty()) {
      engine::Vec2 toward = Tile::PathOffset(sides.front());
      imageNumber_->SetLocalPosition(toward * kDigitFromCentre);
      imageRoadblock_->SetLocalPosition(toward * kRoadblockFromCentre);
      // The barrier picture is tall and narrow, which already blocks a left or right exit; an up
      // or down exit needs it turned by 90 degrees.
      bool vertical = sides.front() == Tile::Path::Up || sides.front() == Tile::Path::Down;
      imageRoadblock_->SetLocalRotation(vertical ? 90.0f : 0.0f);
    }
  }
  ShowDigit();

  if (animation_) animation_->Kill();
  auto sequence = engine::Sequence::Create();
  engine::NodeRef<StartTimer> self(this);
  // A time of 5 shows 5 at once, then 4 to 0 after each second, and ends with the fifth step. A
  // time of 0 still waits one second, and the digit stays at 0.
  for (int i = 0; i < std::max(time, 1); ++i) {
    sequence->AppendInterval(1.0f);
    sequence->AppendCallback([self] {
      if (!self) return;
      --self->time_;
      self->ShowDigit();
    });
  }
  sequence->SetLink(this);
  sequence->SetEase(engine::Ease::Linear);
  sequence->OnComplete([self] {
    if (self) self->End();
  });
  animation_ = sequence;
}

void StartTimer::ShowDigit() {
  // Outside the pictures the last digit stays.
  if (time_ < 0 || time_ >= kDigits) return;
  imageNumber_->SetPicture(fmt::format("Art/Countdown/digit_{}.svg", time_));
  imageNumber_->SetSize(kDigitSize);
  imageNumber_->SetLocalScale(kNewLookScale);
}

void StartTimer::End() {
  if (fade_) fade_->Kill();
  fade_ = engine::DOFade(*this, 0.0f, fadeDuration);
  fade_->SetEase(engine::Ease::InOutSine);
  // The end step may run twice (ForceComplete); the board's handler is safe to repeat.
  if (onComplete_) {
    // The step runs from a local copy, so it stays alive even if the callback replaces onComplete_
    // through a new Init.
    auto step = onComplete_;
    step();
  }
}

bool StartTimer::IsRunning() const { return animation_ && animation_->IsActive(); }

void StartTimer::Pause() {
  if (animation_) animation_->SetTimeScale(0);
}

void StartTimer::Resume() {
  if (animation_) animation_->SetTimeScale(1);
}

void StartTimer::Complete() {
  if (IsRunning()) animation_->Complete();
}

void StartTimer::ForceComplete() {
  if (!IsRunning()) return;
  animation_->Complete();
  End();
}

void StartTimer::StopAndComplete() {
  if (!IsRunning()) return;
  animation_->Kill();
  End();
}

}  // namespace tarvex
