#pragma once
// The home screen's title picture: three track tiles with the ball rolling along the track and
// back for ever (a wait of 1 s, 4 s along the way-points with a quartic ease, 1 s, and back).
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class TarvexBallTitle : public engine::Node {
 public:
  static constexpr float kWait = 1;
  static constexpr float kRoll = 4;

  TarvexBallTitle();

  engine::Node* ball() const { return ball_; }
  // The ball's way-points along the track, in this node's units; the first is where it rests.
  const std::vector<engine::Vec2>& paths() const { return paths_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Node* ball_ = nullptr;
  std::vector<engine::Vec2> paths_;
  engine::TweenPtr animation_;
};

}  // namespace tarvex
