#pragma once
// The challenge run's draining time bar: a fill from 1 (all the time left) down to 0.
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::Corvane::UI {

class TimeProgressBar : public engine::Node {
 public:
  explicit TimeProgressBar(engine::Vec2 size = {880, 44});

  // A full bar of `time` seconds; it does not drain until Restart.
  void Init(float time);
  // Drains what is left, linearly, in the seconds it stands for.
  void Restart();
  void Pause();
  void AddTime(float seconds);

  float Value() const { return fill_; }
  // Changes the fill at once; a running bar drains on from the new fill.
  void SetValue(float value);
  // Seconds left.
  float Time() const { return totalTime_ * fill_; }
  void SetTime(float seconds);
  float TotalTime() const { return totalTime_; }
  bool IsStart() const { return isStart_; }

  engine::Event<> onUpdate;
  engine::Event<> onComplete;

  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;

 private:
  void StopDraining();

  float totalTime_ = 0;
  float fill_ = 1;
  bool isStart_ = false;
  engine::TweenPtr drain_;
};

}  // namespace tarvex::Corvane::UI
