#pragma once
// The pointing hand of the tutorials and the guide hint: it drags from a tile to the cell the
// tile must go to, or presses on a tile that must be turned, over and over until it is replaced.
#include "core/IGuideHand.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"

namespace tarvex {

class GuideHand : public engine::Image, public IGuideHand {
 public:
  static constexpr float kEdge = 120;
  static constexpr float kFadeInTime = 0.1f;
  static constexpr float kPressFadeTime = 0.25f;
  static constexpr float kPressSwing = 0.25f;
  static constexpr float kPressScale = 0.8f;

  GuideHand();

  GuideHand& SetStartAndEnd(engine::Vec2 start, engine::Vec2 end) override;
  GuideHand& SetSpeed(float speed) override;
  GuideHand& SetPosition(engine::Vec2 position) override;
  void PlayMove() override;
  void PlayPress() override;

  engine::Vec2 startPosition() const { return startPosition_; }
  engine::Vec2 endPosition() const { return endPosition_; }
  float moveSpeed() const { return moveSpeed_; }
  // Seconds of one drag, from the last PlayMove.
  float moveTime() const { return moveTime_; }
  bool Playing() const { return animation_ && animation_->IsActive(); }

  void OnDestroy() override;

 private:
  void Reset();
  void Stop();

  float moveSpeed_ = 1;
  float moveTime_ = 0;
  engine::Vec2 startPosition_;
  engine::Vec2 endPosition_;
  engine::TweenPtr animation_;
};

}  // namespace tarvex
