#pragma once
// Something the backend draws over the node tree with the renderer itself (the level editor's
// panels). It sees the window's events before the game does and may keep them.
struct SDL_Renderer;
union SDL_Event;

namespace tarvex::engine {

class SdlOverlay {
 public:
  virtual ~SdlOverlay() = default;
  // True when the event is the overlay's alone (a click on a panel, typing into a field).
  virtual bool OnSdlEvent(const SDL_Event& event) = 0;
  // Draws the overlay's last finished frame on top of what the renderer holds.
  virtual void Render(SDL_Renderer* renderer) = 0;
};

}  // namespace tarvex::engine
