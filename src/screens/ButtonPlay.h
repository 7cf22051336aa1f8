#pragma once
// The generic scene button: back buttons and the like name the screen they go to.
#include "screens/MyButton.h"

namespace tarvex {

class ButtonPlay : public MyButton {
 public:
  explicit ButtonPlay(std::string name = "ButtonPlay", std::string picture = {});

  int gotoIndex = 1;  // logical screen; home unless set
  bool useScreenFader = false;

  void OnClick() override;
};

}  // namespace tarvex
