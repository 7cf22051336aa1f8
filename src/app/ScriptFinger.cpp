/*
 * Turns waits, taps and slides into pointer events injected between frames. Each gesture ends at
 * the first frame that returns false, without injecting the rest of its events.
 */
#include "app/ScriptFinger.h"

#include <algorithm>

#include "engine/runtime/App.h"

namespace tarvex::app {

bool ScriptFinger::Frames(float seconds) {
  // Adding 0.5 rounds to the nearest frame: at 1/60 s a frame, 0.1 s gives 6. A wait under half a
  // frame runs none and still returns true.
  const int frames = static_cast<int>(seconds / engine::App::kFrameTime + 0.5f);
  for (int f = 0; f < frames; ++f) {
    if (!frame_()) return false;
  }
  return true;
}

bool ScriptFinger::Tap(engine::Vec2 at) {
  app_.InjectPointerDown(at);
  // A frame runs between press and lift, so the app steps once with the finger down.
  if (!frame_()) return false;
  app_.InjectPointerUp(at);
  return frame_();
}

bool ScriptFinger::Slide(engine::Vec2 from, engine::Vec2 to, float seconds) {
  const int frames = std::max(2, static_cast<int>(seconds / engine::App::kFrameTime + 0.5f));
  app_.InjectPointerDown(from);
  if (!frame_()) return false;
  for (int f = 1; f <= frames; ++f) {
    // The fraction reaches 1 on the last pass, so the finger is already at the target for a frame
    // before it lifts. With two frames it goes to the midpoint, then to the end.
    app_.InjectPointerMove(engine::Lerp(from, to, static_cast<float>(f) / frames));
    if (!frame_()) return false;
  }
  app_.InjectPointerUp(to);
  return frame_();
}

}  // namespace tarvex::app
