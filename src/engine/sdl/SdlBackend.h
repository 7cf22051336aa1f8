#pragma once
// The desktop backend: a resizable portrait window with a GPU renderer and vsync. The mouse acts
// as the finger (touch screens work too), Escape and the Android back key are Back.
#include <SDL2/SDL.h>

#include "engine/runtime/Backend.h"
#include "engine/sdl/SdlGraphics.h"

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
};

}  // namespace tarvex::engine
