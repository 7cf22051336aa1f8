#pragma once
// The start countdown on the start tile: a barrier across the start tile's exit and a digit that
// counts the seconds down, then fades out and lets the play begin.
#include <functional>

#include "core/Tile.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"

namespace tarvex {

class StartTimer : public engine::Node {
 public:
  static constexpr int defaultTime = 5;
  static constexpr float fadeDuration = 0.25f;

  StartTimer();

  // Counts `time` seconds on `tile` (the start tile); onComplete is the end step.
  void Init(int time, const Tile* tile, std::function<void()> onComplete);
  void Pause();
  void Resume();
  // Jumps to the end; the end step runs.
  void Complete();
  // Jumps to the end and runs the end step once more.
  void ForceComplete();
  // Stops without the animation's own end and runs the end step once.
  void StopAndComplete();

  int time() const { return time_; }
  bool IsRunning() const;
  engine::Image* imageNumber() const { return imageNumber_; }
  engine::Image* imageRoadblock() const { return imageRoadblock_; }

 private:
  void ShowDigit();
  void End();

  engine::Image* imageRoadblock_ = nullptr;
  engine::Image* imageNumber_ = nullptr;
  int time_ = defaultTime;
  std::function<void()> onComplete_;
  engine::TweenPtr animation_;
  engine::TweenPtr fade_;
};

}  // namespace tarvex
