#pragma once
// The base of the game's simple buttons: every click plays the default button sound first.
#include <string>

#include "engine/base/Event.h"
#include "engine/ui/Button.h"

namespace tarvex {

class MyButton : public engine::Button {
 public:
  explicit MyButton(std::string name = "MyButton", std::string picture = {});

  // Subclasses run this first.
  virtual void OnClick();

  void OnCreate() override;

 private:
  engine::Subscription click_;
};

}  // namespace tarvex
