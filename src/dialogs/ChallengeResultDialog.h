#pragma once
// The end of a challenge run: this run's score against today's best and the best ever, what the
// day's reward still asks for, and one more chance to continue for gems.
#include <string>
#include <vector>

#include "screens/Dialog.h"

namespace tarvex {

class ChallengeResurrectButton;
class InlineItemMessage;

class ChallengeResultDialog : public Dialog {
 public:
  ChallengeResultDialog();

  // Closes the dialog and lets the game screen replay the failed level.
  void OnResurrect();

  engine::Text* textScore() const { return textScore_; }
  engine::Text* textBestScore() const { return textBestScore_; }
  engine::Text* textTodayBestScore() const { return textTodayBestScore_; }
  engine::Text* textReward() const { return textReward_; }
  InlineItemMessage* imageItem() const { return imageItem_; }
  ChallengeResurrectButton* resurrectButton() const { return resurrectButton_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Text* AddScore(const char* name, const std::string& label, engine::Vec2 at,
                         float fontSize);

  engine::Text* textScore_ = nullptr;
  engine::Text* textBestScore_ = nullptr;
  engine::Text* textTodayBestScore_ = nullptr;
  engine::Text* textReward_ = nullptr;
  InlineItemMessage* imageItem_ = nullptr;
  ChallengeResurrectButton* resurrectButton_ = nullptr;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
