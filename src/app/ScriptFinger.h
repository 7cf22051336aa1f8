#pragma once
// The finger of the scripted player and the scripted designer: it waits, taps and slides on
// the app's own frames through the same input path as the mouse.
#include <functional>

#include "engine/base/Math.h"

namespace tarvex::engine {
class App;
}  // namespace tarvex::engine

namespace tarvex::app {

class ScriptFinger {
 public:
  // `frame` runs one frame and returns false once the run has to stop; every gesture returns
  // false then.
  ScriptFinger(engine::App& app, const std::function<bool()>& frame) : app_(app), frame_(frame) {}

  bool Frames(float seconds);
  bool Tap(engine::Vec2 at);
  // Presses at `from`, moves to `to` over `seconds` (two frames at least) and lifts there.
  bool Slide(engine::Vec2 from, engine::Vec2 to, float seconds);

 private:
  engine::App& app_;
  const std::function<bool()>& frame_;
};

}  // namespace tarvex::app
