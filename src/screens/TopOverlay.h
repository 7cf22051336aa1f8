#pragma once
// A full-screen cover with a turning loading mark that holds the game's input off for a while
// (waiting for an advertisement, a purchase, a scene's first frames).
#include <functional>

#include "engine/runtime/Node.h"
#include "engine/runtime/Timer.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Image;
}

namespace tarvex {

class TopOverlay : public engine::Node {
 public:
  static constexpr float kTurnSeconds = 1.0f;  // one full clockwise turn

  TopOverlay();
  ~TopOverlay() override;

  static TopOverlay* Instance();

  void Show(float duration, std::function<void()> action = {});
  void Hide();
  void PlayLoadAnimation();
  void StopLoadAnimation();
  bool IsShown() const;
  engine::Image* overlay() const { return overlay_; }
  engine::Image* loading() const { return loading_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Image* overlay_ = nullptr;
  engine::Image* loading_ = nullptr;
  engine::TweenPtr turn_;
  engine::Timer::Handle pendingHide_;
};

}  // namespace tarvex
