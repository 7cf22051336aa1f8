#pragma once
// Opens the game's store page and remembers that the player rated the game.
#include "screens/MyButton.h"

namespace tarvex {

class ButtonRate : public MyButton {
 public:
  explicit ButtonRate(std::string name = "ButtonRate", std::string picture = {});
  void OnClick() override;
};

}  // namespace tarvex
