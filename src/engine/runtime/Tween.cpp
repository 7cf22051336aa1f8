/*
 * Steps a tween along one time line that runs across its loops and starts after the delay. Update,
 * Complete, Goto and the Restart of a started tween go through MoveTo, which turns a position into
 * a loop number and a time within that loop, renders it and fires the callbacks. Startup runs
 * once, on the first move. Callbacks may kill the tween, so active_ is read again after rendering
 * and before an automatic kill.
 */
#include "engine/runtime/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"

namespace tarvex::engine {
namespace {
// Float frame steps add up to a hair under or over a duration; this much counts as there.
constexpr double kEpsilon = 1e-6;
}  // namespace

Color Lerp(Color a, Color b, float t) {
  auto channel = [t](std::uint8_t x, std::uint8_t y) {
    // A t outside 0..1 can push the value out of the byte range, so it is clamped before the cast.
    float v = std::round(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

void Tween::Register(const TweenPtr& tween) {
  if (App* app = App::Instance()) {
    app->Tweens().Add(tween);
  } else {
    Log::Warning("A tween was created without a running app; it will not play");
  }
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  // A tween that has started is past its delay; the new one then counts only from a Restart.
  if (!started_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  // A count of 0 becomes one play, and negative counts become -1, endless.
  loops_ = count < 0 ? -1 : std::max(1, count);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetLink(Node* owner) {
  link_ = NodeRef<Node>(owner);
  hasLink_ = owner != nullptr;
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}

void Tween::Pause() { playing_ = false; }

void Tween::Play() { playing_ = true; }

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete) Complete();
  // Complete may already have killed the tween and fired onKill_.
  if (!active_) return;
  active_ = false;
  FireKill();
}

void Tween::FireKill() {
  // The callback is emptied before it is called, so it runs at most once.
  if (onKill_) std::exchange(onKill_, nullptr)();
}

void Tween::Complete() {
  if (!active_) return;
  // With loop_ at 3 and a duration of 2 this gives 4 loops, so FullDuration is a finite 8.
  if (loops_ < 0) loops_ = loop_ + 1;  // an endless tween ends after this play
  delayLeft_ = 0;
  // A callback may drop the last outside reference; self keeps the members below readable.
  auto self = shared_from_this();
  MoveTo(FullDuration());
  if (completed_ && autoKill_ && active_ && !inSequence_) {
    active_ = false;
    FireKill();
  }
}

void Tween::Goto(float time, bool andPlay) {
  if (!active_) return;
  delayLeft_ = 0;
  auto self = shared_from_this();
  jumping_ = true;
  MoveTo(std::max(0.0f, time));
  jumping_ = false;
  playing_ = andPlay;
  if (completed_ && autoKill_ && active_ && !inSequence_) {
    active_ = false;
    FireKill();
  }
}

void Tween::Restart() {
  if (!active_) return;
  auto self = shared_from_this();
  // started_ stays true, so the replay uses the start values read the first time.
  if (started_) {
    MoveTo(0);
    LoopRestarted();
  }
  loop_ = 0;
  completed_ = false;
  delayLeft_ = delay_;
  playing_ = true;
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return static_cast<float>(position_);
  if (completed_) return duration_;
  return static_cast<float>(position_ - static_cast<double>(loop_) * duration_);
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  return loops_ < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(FullDuration());
}

int Tween::CompletedLoops() const { return completed_ ? loops_ : loop_; }

double Tween::FullDuration() const {
  // Tested before loops_, so an endless tween of no length ends at once.
  if (duration_ <= 0) return 0;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration_) * loops_;
}

float Tween::Eased(float time) const {
  return duration_ > 0 ? EaseValue(ease_, time / duration_) : 1.0f;
}

bool Tween::LinkDead() const { return hasLink_ && !link_.Alive(); }

void Tween::Update(float dt, float unscaledDt) {
  if (!active_ || !playing_ || inSequence_) return;
  if (LinkDead()) {
    KillSilently();
    return;
  }
  double step = static_cast<double>(unscaled_ ? unscaledDt : dt) * timeScale_;
  if (delayLeft_ > 0) {
    delayLeft_ -= step;
    if (delayLeft_ > kEpsilon) return;
    // The time left over from the delay is played: 0.1 s of delay and a step of 0.25 move the
    // tween by 0.15.
    step = -delayLeft_;
    delayLeft_ = 0;
  }
  MoveTo(position_ + step);
  if (completed_ && autoKill_ && active_) {
    active_ = false;
    FireKill();
  }
}

void Tween::RenderLoop(int loop, double local, bool forward) {
  // Odd yoyo loops run backwards: in loop 1 of a 2 s tween, local 0.5 shows time 1.5 and the
  // direction flips.
  bool back = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  double t = back ? duration_ - local : local;
  Render(static_cast<float>(t), back ? !forward : forward);
}

void Tween::MoveTo(double position) {
  if (!active_) return;
  if (LinkDead()) {
    KillSilently();
    return;
  }
  double full = FullDuration();
  position = std::max(0.0, position);
  // A position a hair short of the end lands on it, so completion does not wait for another frame.
  if (position >= full - kEpsilon) position = full;
  bool forward = position >= position_;
  if (!started_) {
    started_ = true;
    Startup();
  }
  int loop = 0;
  double local = duration_;
  if (duration_ > 0 && position < full) {
    loop = static_cast<int>(std::floor(position / duration_));
    // With a duration of 2 and 3 loops, position 4.5 gives loop 2 and local 0.5.
    local = position - static_cast<double>(loop) * duration_;
  } else if (duration_ > 0) {
    // The very end shows the last loop at its full length, not a further loop at 0.
    loop = loops_ - 1;
  }
  // Each play passed over gets its last step (and a restarting loop its rewind) first.
  for (int l = loop_; l < loop && active_; ++l) {
    RenderLoop(l, duration_, true);
    if (loopType_ == LoopType::Restart) LoopRestarted();
  }
  if (!active_) return;
  loop_ = loop;
  // Set before rendering, so setters and callbacks that ask for Elapsed get the new position.
  position_ = position;
  RenderLoop(loop, local, forward);
  if (!active_) return;
  if (onUpdate_) onUpdate_();
  if (position >= full) {
    if (!completed_) {
      completed_ = true;
      if (onComplete_) onComplete_();
    }
  } else {
    // Moving back before the end lets onComplete_ fire again on the next arrival.
    completed_ = false;
  }
}

}  // namespace tarvex::engine
