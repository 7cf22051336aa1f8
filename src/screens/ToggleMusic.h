#pragma once
// The music switch of a settings panel, showing and changing the stored setting.
#include "screens/TButton.h"

namespace tarvex {

class ToggleMusic : public TButton {
 public:
  explicit ToggleMusic(std::string name = "ToggleMusic");
  void OnStart() override;
  void OnClick() override;
};

}  // namespace tarvex
