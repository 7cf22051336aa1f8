#pragma once
// A tween made of tweens and callbacks placed on its own timeline. Moving the sequence moves
// every child to the matching time; each child reached gets its final step, and callbacks and
// child ends fire in time order even when one frame jumps over several of them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Tween.h"

namespace tarvex::engine {

class Sequence : public Tween {
 public:
  // A new, empty sequence, started at once (it plays what is added before the next frame).
  static std::shared_ptr<Sequence> Create();

  // Children are taken out of the manager; the sequence drives them from now on.
  Sequence& Append(const TweenPtr& tween);
  // Starts together with the last appended (or prepended) tween.
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(float time, const TweenPtr& tween);
  Sequence& Prepend(const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float time, Callback callback);

  Sequence();  // use Create()

 protected:
  void Render(float time, bool forward) override;
  void LoopRestarted() override;

 private:
  struct Item {
    float start;
    TweenPtr tween;     // null for a callback
    Callback callback;  // fired when the timeline passes `start` going forward
  };
  static float Span(const Tween& tween);
  void Add(float start, const TweenPtr& tween);
  void Shift(float by);
  void RenderChildrenBackTo(float time);

  std::vector<Item> items_;
  float length_ = 0;
  float lastStart_ = 0;
  double shown_ = -1;  // timeline time last rendered; -1 before the first render
};

}  // namespace tarvex::engine
