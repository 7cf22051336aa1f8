/*
 * Sizes the canvas so that 1080 by 1920 units fit on the screen.
 */
#include "engine/sdl/CanvasRule.h"

namespace tarvex::engine {

Vec2 CanvasRule::ForScreen(float widthPixels, float heightPixels) {
  if (widthPixels <= 0 || heightPixels <= 0) return {1080, 1920};
  float aspect = heightPixels / widthPixels;
  if (aspect > 1.7777778f) return {1080, aspect * 1080};
  // A 1000 by 1000 screen gives 1920 by 1920.
  return {1920 / aspect, 1920};
}

}  // namespace tarvex::engine
