#pragma once
// A two-state button: each click flips it and shows the matching picture.
#include <string>

#include "screens/MyButton.h"

namespace tarvex {

class TButton : public MyButton {
 public:
  TButton(std::string name, std::string on, std::string off, bool isOn = true);

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool isOn);
  void UpdateButtons();

  void OnClick() override;

 private:
  std::string on_;
  std::string off_;
  bool isOn_;
};

}  // namespace tarvex
