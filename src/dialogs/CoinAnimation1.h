#pragma once
// One flying coin (a gem on this game's screens): it hops off its start, bounces twice on the
// spot, then pulls back and flies to its target, later coins a little slower. Positions are in
// the layer the coins fly in.
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class CoinAnimation1 : public engine::Node {
 public:
  static constexpr float kJumpHeight = 100;
  static constexpr float kScatter = 100;
  static constexpr float kJumpTime = 0.5f;
  static constexpr float kBounceHeights[2] = {150, 75};
  static constexpr float kBounceTime = 0.5f;
  static constexpr float kWait = 0.25f;
  static constexpr float kFlyTime = 1;
  static constexpr float kFlyTimePerIndex = 0.05f;

  CoinAnimation1(std::string picture, engine::Vec2 size);

  void SetFlight(engine::Vec2 start, engine::Vec2 target, float targetScale);
  // Flies; `onComplete` hears the landing with `index`.
  void Play(int index);
  void OnComplete(std::function<void(int)> action) { onComplete_ = std::move(action); }

  // The whole flight of coin `index`.
  static float FlightTime(int index);

  void OnCreate() override;

 private:
  std::string picture_;
  engine::Vec2 pictureSize_;
  engine::Node* inner_ = nullptr;
  engine::Vec2 start_, target_;
  float targetScale_ = 1;
  std::function<void(int)> onComplete_;
  engine::TweenPtr flight_;
};

}  // namespace tarvex
