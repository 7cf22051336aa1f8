#pragma once
// The reward inside an opened gift box: gems or hint items over a slowly turning glow.
#include <array>

#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Image;
}

namespace tarvex {

class DailyRewardItem : public engine::Node {
 public:
  static constexpr float kGlowTurn = 16;  // seconds per turn, anticlockwise
  static constexpr float kFade = 0.25f;
  static constexpr int kGems = 0;
  static constexpr int kHintItem = 1;

  DailyRewardItem() : engine::Node("DailyRewardItem") {}

  // Picture 0 gems, 1 hint items; another index keeps the picture.
  DailyRewardItem& SetSprite(int index);
  // The picture only, at once.
  void HideItem();
  // The whole item, faded.
  void Hide();

  engine::Image* imageItem() const { return imageItem_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  static constexpr std::array<const char*, 2> sprites{"Art/Header/ruby.svg",
                                                      "Art/Buttons/hint.svg"};
  engine::Image* imageLight_ = nullptr;
  engine::Image* imageItem_ = nullptr;
  engine::TweenPtr fade_;
};

}  // namespace tarvex
