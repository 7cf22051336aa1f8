#pragma once
// The ball ran off the track: play the level again, or leave for the level list or home.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex {

class FailedDialog : public Dialog {
 public:
  FailedDialog();

  void OnCreate() override;
  void OnStart() override;

 private:
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
