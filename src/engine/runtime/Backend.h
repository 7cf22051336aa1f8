#pragma once
// The platform seam under App: a window with a GPU renderer, or an off-screen surface for
// headless runs. Only implementations in engine/sdl touch SDL.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Graphics.h"

namespace tarvex::engine {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Key, Back, Quit, Resize };
  Kind kind = Kind::PointerMove;
  Vec2 position;      // canvas units, for pointer events; the new canvas size for Resize
  int key = 0;        // SDL keycode value, for Key; 0 for typed text
  int modifiers = 0;  // shift 1, ctrl 2, alt 4
  std::string text;   // typed text (UTF-8), for Key events with key 0
  Vec2 wheel;         // notches turned, for Wheel: y > 0 away from the user, x > 0 to the right
};

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Tarvex Ball";
  bool headless = false;
  std::string contentRoot;  // pictures are read from here
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Open(const WindowOptions& options, std::string& error) = 0;
  virtual bool IsHeadless() const = 0;
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual Graphics& GetGraphics() = 0;
  virtual void BeginFrame(Color clear) = 0;
  virtual void Present() = 0;
  // Work that can wait until a frame is on screen (preparing what later frames draw).
  virtual void AfterPresent() {}
  // Screen size in pixels.
  virtual Vec2 ScreenSize() const = 0;
  // Saves what has been drawn since BeginFrame; call it before Present.
  virtual bool SaveScreenshot(const std::string& pngPath, std::string& error) = 0;
};

}  // namespace tarvex::engine
