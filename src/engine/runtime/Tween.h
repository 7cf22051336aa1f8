#pragma once
// Tweens animate a value through a getter and a setter over a duration. They are owned by the
// app's TweenManager (or by the Sequence they were put in); callers keep a TweenPtr to control
// one. A tween linked to a node is killed, without any of its callbacks, when the node dies.
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "engine/base/Math.h"
#include "engine/runtime/Ease.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {

class Sequence;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // A tween of any value with a Lerp(a, b, t) overload (float, Vec2, Color), started at once.
  template <typename T>
  static TweenPtr To(std::function<T()> getter, std::function<void(T)> setter, T end,
                     float duration);

  // ---- settings (chainable) ----
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count: number of plays, -1 for ever.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Per-tween speed: 0 freezes it where it is, 1 is normal speed.
  Tween& SetTimeScale(float scale);
  // Runs on unscaled time, ignoring the app's time scale.
  Tween& SetUnscaledTime(bool unscaled);
  // The end value is added to the value found at the start.
  Tween& SetRelative(bool relative = true);
  // Kill when finished (the default); a tween kept alive can be replayed with Goto.
  Tween& SetAutoKill(bool autoKill);
  Tween& SetLink(Node* owner);
  Tween& OnUpdate(Callback callback);
  Tween& OnComplete(Callback callback);
  Tween& OnKill(Callback callback);

  // ---- control ----
  void Pause();
  void Play();
  // Stops for good; with complete, first jumps to the end (the end callbacks run).
  void Kill(bool complete = false);
  // Jumps to the end; infinite loops end after the current play.
  void Complete();
  // Jumps to `time` (seconds after the delay, across loops) and plays on or stays paused.
  // Callbacks placed inside a sequence are skipped on the jump; end callbacks still run.
  void Goto(float time, bool andPlay = false);
  void Restart();

  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return completed_; }
  float Elapsed(bool includeLoops = true) const;
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  float TimeScale() const { return timeScale_; }
  Ease GetEase() const { return ease_; }
  bool UsesUnscaledTime() const { return unscaled_; }
  bool InSequence() const { return inSequence_; }

  // Called by the manager once a frame.
  void Update(float dt, float unscaledDt);

 protected:
  explicit Tween(float duration);
  // Adds a new tween to the live app's manager.
  static void Register(const TweenPtr& tween);
  // First time the tween is reached: read start values.
  virtual void Startup() {}
  // Shows the tween at `time` within one play, 0..Duration(false), running forward or back.
  virtual void Render(float time, bool forward) = 0;
  // A Restart loop begins again from time 0.
  virtual void LoopRestarted() {}
  bool Relative() const { return relative_; }
  float Eased(float time) const;
  void SetDurationInternal(float duration) { duration_ = duration; }
  bool LinkDead() const;
  // Moves to `position` (after the delay, across loops), firing callbacks on the way.
  void MoveTo(double position);
  void KillSilently() { active_ = false; }
  bool Started() const { return started_; }

 private:
  friend class Sequence;
  double FullDuration() const;
  void RenderLoop(int loop, double local, bool forward);
  void FireKill();

  float duration_;
  float delay_ = 0;
  double delayLeft_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  float timeScale_ = 1;
  bool unscaled_ = false;
  bool relative_ = false;
  bool autoKill_ = true;
  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool inSequence_ = false;
  bool hasLink_ = false;
  bool jumping_ = false;  // inside Goto: sequences skip their own callbacks
  NodeRef<Node> link_;
  double position_ = 0;
  int loop_ = 0;
  Callback onUpdate_, onComplete_, onKill_;
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t);

// A tween of one value of type T.
template <typename T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 protected:
  void Startup() override {
    start_ = getter_();
    target_ = end_;
    if constexpr (requires(T a, T b) { a + b; }) {
      if (Relative()) target_ = start_ + end_;
    }
  }
  void Render(float time, bool) override { setter_(Lerp(start_, target_, Eased(time))); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T end_;
  T start_{};
  T target_{};
};

template <typename T>
TweenPtr Tween::To(std::function<T()> getter, std::function<void(T)> setter, T end,
                   float duration) {
  TweenPtr t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
  Register(t);
  return t;
}

}  // namespace tarvex::engine
