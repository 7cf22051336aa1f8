#pragma once
// Pays the configured gems to pass the level at the player's frontier.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex {

class SkipLevelDialog : public Dialog {
 public:
  static constexpr float kToastSeconds = 2;

  SkipLevelDialog();

  void OnYes();
  engine::Text* message() const { return message_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Text* message_ = nullptr;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
