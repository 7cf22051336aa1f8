#pragma once
// The result dialog's last offer to continue the run: pay the resurrect price in gems. Without
// enough gems the player is told so and the dialog stays.
#include <functional>

#include "engine/ui/Button.h"

namespace tarvex::engine {
class Text;
}

namespace tarvex {

class ChallengeResurrectButton : public engine::Button {
 public:
  static constexpr float kToastSeconds = 2;

  ChallengeResurrectButton();

  void SetResurrectAction(std::function<void()> action) { resurrect_ = std::move(action); }
  void OnClick();

  engine::Text* textGem() const { return textGem_; }

  void OnCreate() override;

 private:
  engine::Text* textGem_ = nullptr;
  std::function<void()> resurrect_;
  engine::Subscription click_;
};

}  // namespace tarvex
