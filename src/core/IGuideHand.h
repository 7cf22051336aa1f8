#pragma once
// The pointing hand of guided play as the overlay drives it. The tutorial guides draw and animate
// it; the board only says where it starts, where it ends and whether it drags or presses.
#include "engine/base/Math.h"

namespace tarvex {

class IGuideHand {
 public:
  virtual ~IGuideHand() = default;
  // Positions in the hand's parent's units.
  virtual IGuideHand& SetStartAndEnd(engine::Vec2 start, engine::Vec2 end) = 0;
  // Units per second of the drag.
  virtual IGuideHand& SetSpeed(float speed) = 0;
  virtual IGuideHand& SetPosition(engine::Vec2 position) = 0;
  virtual void PlayMove() = 0;
  virtual void PlayPress() = 0;
};

}  // namespace tarvex
