#pragma once
// One row of the achievements screen: what to do, how far the player is, and the reward, which
// can be claimed once the target is reached. A claim sweeps a light over the row and moves the
// achievement to its next target.
#include <array>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "rules/AchievementStrategy.h"

namespace tarvex::engine {
class Button;
class Image;
class ProgressBar;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class AchievementItem : public engine::Node {
 public:
  using Type = Corvane::Strategy::AchievementType;
  static constexpr engine::Vec2 kSize{960, 220};
  static constexpr float kSweepFrom = -800;
  static constexpr float kSweepTo = 800;
  static constexpr float kSweepTime = 1;
  static constexpr float kDisabledContentScale = 2;
  // The reward count on a claimable and on a not yet claimable row.
  static constexpr std::array<engine::Color, 2> buttonTextColors{engine::Color{255, 255, 255, 255},
                                                                 engine::Color{120, 78, 36, 255}};

  AchievementItem() : engine::Node("AchievementItem") {}

  // The row's message key for a type ("xx" stands for the target); empty for other values.
  static const char* MessageKey(Type type);

  void Initialize(int index, Type type);
  void UpdateUI();
  // The claim.
  void OnClick();

  Type AchievementType() const { return type_; }
  bool IsButtonEnable() const { return isButtonEnable_; }
  int itemIndex() const { return itemIndex_; }
  int progress() const { return progress_; }
  engine::Text* textMessage() const { return textMessage_; }
  engine::Text* progressText() const { return progressText_; }
  engine::Text* textRewardCount() const { return textRewardCount_; }
  engine::Button* button() const { return button_; }

  void OnCreate() override;

 private:
  void SetButtonEnable(bool enable);

  engine::Image* imageIcon_ = nullptr;
  engine::Text* textMessage_ = nullptr;
  engine::ProgressBar* progressBar_ = nullptr;
  engine::Text* progressText_ = nullptr;
  engine::Button* button_ = nullptr;
  engine::Node* buttonContent_ = nullptr;
  engine::Text* textClaim_ = nullptr;
  engine::Image* imageReward_ = nullptr;
  engine::Text* textRewardCount_ = nullptr;
  engine::Image* imageLight_ = nullptr;
  Type type_ = Type::LaunchDay;
  bool isButtonEnable_ = false;
  bool sweeping_ = false;
  int itemIndex_ = 0;
  int progress_ = 0;
  engine::TweenPtr sweep_;
  engine::Subscription click_;
  engine::Subscription language_;
};

}  // namespace tarvex
