#pragma once
// Asks before the game ends.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex {

class QuitGameDialog : public Dialog {
 public:
  QuitGameDialog();

  void Quit();

  void OnCreate() override;
  void OnStart() override;

 private:
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
