#pragma once
// One arrow of the path hint: it crosses one hint cell along the track's curve, fading in on the
// first cell and out on the last, and is then handed back to the outline that owns it.
#include <array>
#include <functional>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class HintArrow : public engine::Node {
 public:
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kEdge = 48;

  HintArrow();

  void Init();
  // `curve` is one cubic segment starting at `start`: end, control near the start, control near
  // the end. The whole motion is advanced to `timePosition` at once.
  void Move(float duration, engine::Vec2 start, const std::array<engine::Vec2, 3>& curve,
            float inAngle, float outAngle, float timePosition,
            std::function<void(HintArrow&)> onComplete);
  void SetFadeIn(bool fadeIn) { isFadeIn_ = fadeIn; }
  void SetFadeOut(bool fadeOut) { isFadeOut_ = fadeOut; }
  bool isFadeIn() const { return isFadeIn_; }
  bool isFadeOut() const { return isFadeOut_; }
  float TimeScale() const { return timeScale_; }
  // Whether the arrow is crossing its cell right now.
  bool Moving() const;
  void DestroySelf();

 private:
  engine::TweenPtr anim_;
  bool isFadeIn_ = false;
  bool isFadeOut_ = false;
  float timeScale_ = 1;
};

}  // namespace tarvex
