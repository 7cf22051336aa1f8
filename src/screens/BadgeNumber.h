#pragma once
// The small round badge on a home button: an exclamation mark, a count (99+ from 100), or a
// check mark once everything is done.
#include <array>

#include "engine/ui/Image.h"

namespace tarvex::engine {
class Text;
}

namespace tarvex {

class BadgeNumber : public engine::Image {
 public:
  static constexpr int kMaxShown = 99;

  BadgeNumber() : engine::Image("BadgeNumber") {}

  void SetMark();
  void SetNumber(int number);
  void SetComplete();

  engine::Text* textNumber() const { return textNumber_; }
  engine::Text* imageMark() const { return imageMark_; }

  void OnCreate() override;

 private:
  static constexpr std::array<const char*, 2> sprites{"Art/Achievement/badge.svg",
                                                      "Art/Achievement/badge_complete.svg"};
  engine::Text* textNumber_ = nullptr;
  engine::Text* imageMark_ = nullptr;
};

}  // namespace tarvex
