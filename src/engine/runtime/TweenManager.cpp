#include "engine/runtime/TweenManager.h"

#include <algorithm>

namespace tarvex::engine {

void TweenManager::Add(const TweenPtr& tween) {
  if (tween) tweens_.push_back(tween);
}

void TweenManager::Update(float dt, float unscaledDt) {
  // By index: callbacks may add tweens (they wait for the next frame) or kill any tween.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenPtr t = tweens_[i];
    t->Update(dt, unscaledDt);
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->InSequence(); });
}

void TweenManager::KillAll(bool complete) {
  std::vector<TweenPtr> all = tweens_;
  for (const TweenPtr& t : all) {
    if (!t->InSequence()) t->Kill(complete);
  }
  // The dead are dropped by the next Update; erasing here could pull the list from under it.
}

std::size_t TweenManager::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(),
                    [](const TweenPtr& t) { return t->IsActive() && !t->InSequence(); }));
}

}  // namespace tarvex::engine
