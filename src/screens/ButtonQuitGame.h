#pragma once
// Ends the application at once.
#include "screens/MyButton.h"

namespace tarvex {

class ButtonQuitGame : public MyButton {
 public:
  explicit ButtonQuitGame(std::string name = "ButtonQuitGame", std::string picture = {});
  void OnClick() override;
};

}  // namespace tarvex
