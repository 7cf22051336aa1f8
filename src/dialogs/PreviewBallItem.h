#pragma once
// The picture of one skin in a shop row: the ball, a glow ring and a check mark when the skin
// is the one in use.
#include "core/Ball.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Image;
}

namespace tarvex {

class PreviewBallItem : public engine::Node {
 public:
  static constexpr float kFade = 0.25f;
  static constexpr float kFill = 0.5f;
  static constexpr float kBallSize = 150;

  PreviewBallItem();

  // Puts skin `index` in the middle, `size` units across.
  void SetBall(int index, float size = kBallSize);
  void SetCurrent(bool current);

  engine::Image* imageSelect() const { return imageSelect_; }
  engine::Image* imageMark() const { return imageMark_; }
  Ball* ball() const { return ball_.Get(); }
  engine::Node* ballContent() const { return ballContent_; }

  void OnCreate() override;

 private:
  engine::Image* imageSelect_ = nullptr;
  engine::Image* imageMark_ = nullptr;
  engine::Node* ballContent_ = nullptr;
  engine::NodeRef<Ball> ball_;
  engine::TweenPtr selectFade_;
  engine::TweenPtr markFade_;
  engine::TweenPtr markFill_;
};

}  // namespace tarvex
