#pragma once
// The backend for tests, tools and CI: SDL's software renderer drawing into a surface of the
// requested pixel size. It never opens a window or any device and needs no display.
#include <SDL2/SDL.h>

#include "engine/runtime/Backend.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/sdl/SdlOverlay.h"

namespace tarvex::engine {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend() = default;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;
  ~HeadlessBackend() override;

  bool Open(const WindowOptions& options, std::string& error) override;
  bool IsHeadless() const override { return true; }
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

  // The colour of one pixel of what has been drawn (x from the left, y from the top).
  Color PixelAt(int x, int y);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SdlGraphics graphics_;
  SdlOverlay* overlay_ = nullptr;
  bool overlayDrawn_ = false;  // this frame's overlay is on the target

  void DrawOverlay();
};

}  // namespace tarvex::engine
