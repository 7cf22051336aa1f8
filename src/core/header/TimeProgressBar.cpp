/*
 * Stores the time left as a fraction of totalTime_ and lets a linear tween drain it to 0. Changing
 * the fill of a running bar replaces the tween, so its length fits the new fill, while a stopped
 * bar only keeps the value. Init must come first, since the seconds-based methods treat a zero
 * total as no time.
 */
#include "core/header/TimeProgressBar.h"

#include <algorithm>

#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"

namespace tarvex::Corvane::UI {

namespace {
constexpr const char* kBack = "Art/Header/time_back.svg";
constexpr const char* kFill = "Art/Header/time_fill.svg";
constexpr float kInset = 4;
}  // namespace

TimeProgressBar::TimeProgressBar(engine::Vec2 size) : engine::Node("TimeProgressBar") {
  SetSize(size);
}

void TimeProgressBar::Init(float time) {
  totalTime_ = time;
  SetValue(1);
}

// On a 30-second bar at 0.5, AddTime(6) gives 0.7, and a running bar then drains for 21 seconds;
// SetTime(45) is cut to a full bar.
void TimeProgressBar::SetValue(float value) {
  fill_ = std::clamp(value, 0.0f, 1.0f);
  if (isStart_) Restart();
}

void TimeProgressBar::SetTime(float seconds) {
  SetValue(totalTime_ > 0 ? seconds / totalTime_ : 0.0f);
}

void TimeProgressBar::AddTime(float seconds) {
  SetValue(fill_ + (totalTime_ > 0 ? seconds / totalTime_ : 0.0f));
}

void TimeProgressBar::StopDraining() {
  if (drain_) drain_->Kill();
  drain_.reset();
}

void TimeProgressBar::Restart() {
  StopDraining();
  isStart_ = true;
  // The tween's callbacks test this reference, so they do nothing once the bar is gone.
  engine::NodeRef<TimeProgressBar> self(this);
  drain_ = engine::DOValue(
      *this, [self] { return self ? self->fill_ : 0.0f; },
      [self](float v) {
        if (self) self->fill_ = v;
      },
      0.0f, totalTime_ * fill_);
  drain_->SetEase(engine::Ease::Linear)
      .OnUpdate([self] {
        if (self) self->onUpdate.Invoke();
      })
      .OnComplete([self] {
        if (!self) return;
        // An empty bar is no longer running, so adding time later does not end it twice.
        self->isStart_ = false;
        self->drain_.reset();
        // Raised last, so a listener that calls Restart keeps its new tween and running state.
        self->onComplete.Invoke();
      });
}

void TimeProgressBar::Pause() {
  StopDraining();
  isStart_ = false;
}

void TimeProgressBar::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  engine::Rect r = LocalRect();
  engine::Color tint{255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255)};
  g.DrawImage(kBack, world, r, tint);
  engine::Rect inner{r.x + kInset, r.y + kInset, r.w - 2 * kInset, r.h - 2 * kInset};
  engine::ImageFill fill;
  fill.method = engine::ImageFill::Method::Horizontal;
  fill.amount = fill_;
  g.DrawImage(kFill, world, inner, tint, fill);
}

}  // namespace tarvex::Corvane::UI
