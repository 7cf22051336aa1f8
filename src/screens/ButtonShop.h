#pragma once
// The home screen's way into the shop, with the "new" badge that stays until the player has
// looked at the ball page.
#include "screens/MyButton.h"

namespace tarvex::engine {
class Image;
}

namespace tarvex {

class ButtonShop : public MyButton {
 public:
  explicit ButtonShop(std::string name = "ButtonShop");

  engine::Image* imageNew() const { return imageNew_; }

  void OnCreate() override;
  void OnClick() override;

 private:
  engine::Image* imageNew_ = nullptr;
};

}  // namespace tarvex
