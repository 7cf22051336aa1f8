#pragma once
// A month gift standing on the calendar's progress bar: a small gift box that glows and pulses
// while it can be collected, and a check mark once it was.
#include <functional>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "rules/DailyChallengeInfo.h"

namespace tarvex::engine {
class Button;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

namespace Corvane {
class GiftBox;
}

class DailyChallengeRewardItem : public engine::Node {
 public:
  using State = Corvane::Strategy::RewardInfo::RewardCollectState;
  static constexpr float kPulse = 1.05f;
  static constexpr float kPulseTime = 0.5f;
  static constexpr float kMarkFill = 0.5f;
  static constexpr float kGlowFade = 0.25f;
  static constexpr float kBoxScale = 0.4f;

  DailyChallengeRewardItem() : engine::Node("DailyChallengeRewardItem") {}

  // Gift-box type by gift position: 0 to 3 give the box types 2, 3, 0, 1.
  DailyChallengeRewardItem& SetGiftBoxType(int type);
  DailyChallengeRewardItem& SetPosition(engine::Vec2 position);
  DailyChallengeRewardItem& SetState(State state);
  DailyChallengeRewardItem& SetOnClick(std::function<void()> action);
  // The collected look, with the check mark filling in.
  void ToStateCollect();
  // Runs the click action once; the gift takes no more taps.
  void OnButtonClick();

  int GiftType() const { return giftType_; }
  bool IsClickable() const;
  engine::Button* button() const { return button_; }
  engine::Image* imageMark() const { return imageMark_; }
  engine::Image* imageLight() const { return imageLight_; }

  void OnCreate() override;

 private:
  void SetClickable(bool clickable);
  void StopPulse();

  engine::Image* imageLight_ = nullptr;
  engine::Image* imageMark_ = nullptr;
  engine::Button* button_ = nullptr;
  engine::Node* giftBoxArea_ = nullptr;
  Corvane::GiftBox* giftBox_ = nullptr;
  int giftType_ = 0;
  std::function<void()> onClick_;
  engine::TweenPtr pulse_;
  engine::TweenPtr mark_;
  engine::TweenPtr glow_;
  engine::Subscription click_;
};

}  // namespace tarvex
