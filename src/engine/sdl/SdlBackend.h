#pragma once
// The desktop backend: a resizable portrait window with a GPU renderer and vsync. The mouse acts
// as the finger (touch screens work too), Escape and the Android back key are Back.
#include <SDL2/SDL.h>

#include "engine/runtime/Backend.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlOverlay.h"

namespace tarvex::engine {

class SdlBackend final : public Backend {
 public:
  SdlBackend() = default;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override;

  bool Open(const WindowOptions& options, std::string& error) override;
  bool IsHeadless() const override { return false; }
  void PollEvents(std::vector<InputEvent>& out) override;
  Graphics& GetGraphics() override { return graphics_; }
  void BeginFrame(Color clear) override;
  void Present() override;
  void AfterPresent() override;
  Vec2 ScreenSize() const override { return graphics_.PixelSize(); }
  bool SaveScreenshot(const std::string& pngPath, std::string& error) override;

  // Drawn over every frame and handed the window's events first; null for none.
  void SetOverlay(SdlOverlay* overlay) { overlay_ = overlay; }
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }

 private:
  // Window coordinates to canvas units.
  Vec2 WindowToCanvas(float x, float y) const;
  void UpdatePixelSize();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  SdlGraphics graphics_;
  SdlOverlay* overlay_ = nullptr;
  bool overlayDrawn_ = false;  // this frame's overlay is on the target

  void DrawOverlay();
};

}  // namespace tarvex::engine
