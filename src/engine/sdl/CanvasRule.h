#pragma once
// The design canvas for a screen: 1080 units wide on screens taller than 16:9, 1920 units high on
// the others, the other side following the screen's proportions.
#include "engine/base/Math.h"

namespace tarvex::engine {

class CanvasRule {
 public:
  static Vec2 ForScreen(float widthPixels, float heightPixels);
};

}  // namespace tarvex::engine
