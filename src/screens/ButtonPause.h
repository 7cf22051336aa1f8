#pragma once
// Opens the pause dialog in place of whatever dialog is open.
#include "screens/MyButton.h"

namespace tarvex {

class ButtonPause : public MyButton {
 public:
  explicit ButtonPause(std::string name = "ButtonPause", std::string picture = {});
  void OnClick() override;
};

}  // namespace tarvex
