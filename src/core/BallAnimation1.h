#pragma once
// A skin part that breathes: its picture fades to half and back, for as long as it lives.
#include <string>

#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"

namespace tarvex {

class BallAnimation1 : public engine::Image {
 public:
  static constexpr float kAlpha = 0.5f;
  static constexpr float kSeconds = 1.0f;

  explicit BallAnimation1(std::string picture);

  void Stop();

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::TweenPtr fade_;
};

}  // namespace tarvex
