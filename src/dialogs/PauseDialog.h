#pragma once
// The game held still: go on, or leave for the level list or home.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex {

class PauseDialog : public Dialog {
 public:
  PauseDialog();

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Button* buttonMenu_ = nullptr;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
