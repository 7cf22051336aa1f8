#pragma once
// Steps every running tween once a frame. Tweens may be added or killed from callbacks while it
// steps: new ones start on the next frame, killed ones are dropped after the pass.
#include <cstddef>
#include <vector>

#include "engine/runtime/Tween.h"

namespace tarvex::engine {

class TweenManager {
 public:
  void Add(const TweenPtr& tween);
  void Update(float dt, float unscaledDt);
  // Kills every tween (with complete, each one first jumps to its end).
  void KillAll(bool complete = false);
  // Running (not killed, not in a sequence) tweens.
  std::size_t Count() const;

 private:
  std::vector<TweenPtr> tweens_;
};

}  // namespace tarvex::engine
