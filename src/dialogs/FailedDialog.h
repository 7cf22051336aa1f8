#pragma once
// The ball ran off the track: play the level again, or leave for the level list or home.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex::engine {
class Button;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class FailedDialog : public Dialog {
 public:
  FailedDialog();

  void OnCreate() override;
  void OnStart() override;

  engine::Image* failed() const { return failed_; }
  engine::Button* buttonMenu() const { return menu_; }
  engine::Button* buttonHome() const { return home_; }

 private:
  engine::Image* failed_ = nullptr;
  engine::Button* home_ = nullptr;
  engine::Button* menu_ = nullptr;
  engine::Button* retry_ = nullptr;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
