#pragma once
// Dear ImGui on the backend's own renderer: the SDL2 platform backend for a window's events and
// the SDL_Renderer backend for drawing. Headless, the layer feeds ImGui the screen size and the
// frame time itself. One layer at a time; it owns the ImGui context.
#include <string>

#include "engine/runtime/Backend.h"
#include "engine/sdl/SdlOverlay.h"

struct SDL_Window;

namespace tarvex::engine {

class ImGuiLayer final : public SdlOverlay {
 public:
  // Attaches itself to `backend` (a window or the headless surface) until destroyed.
  explicit ImGuiLayer(Backend& backend);
  ~ImGuiLayer() override;
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Between these two the caller builds its windows; the backend draws them at Present.
  void NewFrame(float dt);
  void EndFrame();

  // A game picture as an ImGui texture `pixels` square, for image buttons; null when it has none.
  void* PictureTexture(const std::string& path, float pixels);

  bool OnSdlEvent(const SDL_Event& event) override;
  void Render(SDL_Renderer* renderer) override;

 private:
  Backend& backend_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool frameOpen_ = false;
  bool frameReady_ = false;
  bool idle_ = true;  // a frame went by without panels
};

}  // namespace tarvex::engine
