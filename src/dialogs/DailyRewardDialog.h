#pragma once
// Today's gift: the player picks one of the closed boxes, it opens on the reward drawn by the
// daily reward rules (hint items or gems), and Collect credits it once and closes; while a
// rewarded video is ready, watching one to its end credits it twice instead.
#include <array>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Tween.h"
#include "rules/DailyRewardStrategy.h"
#include "screens/Dialog.h"

namespace tarvex::engine {
class Button;
class Graphics;
class ParticleEmitter;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

namespace Corvane {
class GiftBox;
}

class DailyRewardDialog : public Dialog {
 public:
  using RewardType = Corvane::Strategy::DailyRewardStrategy::RewardType;
  static constexpr int kGiftCount = 3;
  static constexpr float kFade = 0.25f;
  static constexpr float kMoveTime = 0.5f;
  static constexpr float kGrowTime = 0.5f;
  static constexpr float kBigScale = 1.4f;
  static constexpr float kOpenHeight = 200;
  static constexpr float kOpenHalfTime = 0.5f;
  static constexpr engine::Vec2 kMessageOpened{0, 277};

  // What a reward type shows and gives per unit: count text, picture index, hint items, gems.
  struct RewardShown {
    const char* text;
    int spriteIndex;
    int hintItems;
    int gems;
  };
  static const RewardShown* RewardOf(RewardType type);

  DailyRewardDialog();

  // Rasterises off the main thread what the dialog draws at sizes of its own.
  static void Prepare(engine::Graphics& g);

  void OnClickButtonGift(int index);
  void OnClickCollect();
  void OnClickDouble();

  RewardType rewardType() const { return rewardType_; }
  int spriteIndex() const { return spriteIndex_; }
  engine::Text* textCount() const { return textCount_; }
  engine::Text* textMessage() const { return textMessage_; }
  engine::Button* buttonCollect() const { return buttonCollect_; }
  engine::Button* buttonDouble() const { return buttonDouble_; }
  engine::Node* buttonLayout() const { return buttonLayout_; }
  const std::vector<engine::Button*>& buttonGifts() const { return buttonGifts_; }
  // The box opened and the collect button answers.
  bool IsOpened() const { return opened_; }

  void OnCreate() override;

 private:
  // The count text colour by picture: gems, hint items.
  static constexpr std::array<engine::Color, 2> textColors{engine::Color{194, 24, 91, 255},
                                                           engine::Color{217, 72, 15, 255}};
  void Open(Corvane::GiftBox* box);
  void ShowResult();
  void Reward(int units);
  void HideDouble(float duration);

  engine::Text* textMessage_ = nullptr;
  engine::Text* textCount_ = nullptr;
  engine::Node* buttonLayout_ = nullptr;
  engine::Button* buttonCollect_ = nullptr;
  engine::Button* buttonDouble_ = nullptr;
  engine::Node* buttonDoubleContent_ = nullptr;
  engine::TweenPtr sequence_;
  engine::Node* targetPosition_ = nullptr;
  engine::Node* giftRow_ = nullptr;
  engine::ParticleEmitter* particleSystems_ = nullptr;
  std::vector<engine::Button*> buttonGifts_;
  std::vector<Corvane::GiftBox*> gifts_;
  RewardType rewardType_ = RewardType::HintItem1;
  int spriteIndex_ = 1;
  bool chosen_ = false;
  bool opened_ = false;
  bool rewarded_ = false;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
