#pragma once
// The sound switch of a settings panel, showing and changing the stored setting.
#include "screens/TButton.h"

namespace tarvex {

class ToggleSound : public TButton {
 public:
  explicit ToggleSound(std::string name = "ToggleSound");
  void OnStart() override;
  void OnClick() override;
};

}  // namespace tarvex
