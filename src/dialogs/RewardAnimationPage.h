#pragma once
// The prize of a challenge run: gems, hint items or both come up over turning glows, and the
// player's press takes them home. The game screen decides what follows once the page has gone.
#include <functional>
#include <utility>
#include <vector>

#include "dialogs/StagedPage.h"
#include "engine/base/Event.h"

namespace tarvex::engine {
class Button;
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class RewardAnimationPage : public StagedPage {
 public:
  static constexpr float kGlowTurn = 16;  // seconds per full turn
  static constexpr float kBothScale = 0.8f;
  static constexpr float kRewardSpacing = 220;

  RewardAnimationPage();

  // count: (gems, hint items).
  void Init(std::pair<int, int> count, std::function<void()> onHide);
  void Show();
  void Hide();
  // The page's button: leave, and let the screen's counters catch up with the reward.
  void OnClick();

  std::pair<int, int> rewardCount() const { return rewardCount_; }
  engine::Node* rewardScale() const { return rewardScale_; }
  engine::Node* groupRewardGem() const { return groupRewardGem_; }
  engine::Node* groupRewardItem() const { return groupRewardItem_; }
  engine::Text* textGemCount() const { return textGemCount_; }
  engine::Text* textItemCount() const { return textItemCount_; }
  engine::Button* groupButton() const { return groupButton_; }
  const std::vector<engine::Image*>& imageLights() const { return imageLights_; }

  void OnCreate() override;

 private:
  engine::Node* AddReward(const char* name, const char* picture, engine::Node*& count,
                          engine::Text*& text);

  engine::Node* groupBanner_ = nullptr;
  engine::Node* rewardScale_ = nullptr;
  engine::Node* groupRewardGem_ = nullptr;
  engine::Node* groupRewardItem_ = nullptr;
  engine::Node* groupGemCount_ = nullptr;
  engine::Node* groupItemCount_ = nullptr;
  engine::Text* textGemCount_ = nullptr;
  engine::Text* textItemCount_ = nullptr;
  engine::Node* groupButtonPart_ = nullptr;
  engine::Button* groupButton_ = nullptr;
  std::vector<engine::Image*> imageLights_;
  std::pair<int, int> rewardCount_;
  std::function<void()> onHide_;
  bool hiding_ = false;
  engine::Subscription click_;
};

}  // namespace tarvex
