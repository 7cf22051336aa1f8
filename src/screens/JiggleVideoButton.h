#pragma once
// A video button that shakes now and then to draw the eye: every `interval` seconds, while it is
// shown and a video is ready, it rocks to +angle and -angle twice; hidden, it turns back level.
#include "engine/runtime/Tween.h"
#include "screens/VideoButton.h"

namespace tarvex {

class JiggleVideoButton : public VideoButton {
 public:
  JiggleVideoButton(std::string name, std::string picture);

  float angle = 10;
  float interval = 6;
  float duration = 0.05f;
  bool IsJiggling() const { return jiggle_ != nullptr; }

  void InitHandler(bool isLoaded) override;
  void ShowHandler() override;
  void HideHandler() override;

 private:
  void StartJiggle();
  void StopJiggle();

  engine::TweenPtr jiggle_;
};

}  // namespace tarvex
