/*
 * Runs ImGui on a backend's renderer and shows its panels as that backend's overlay. The caller
 * builds panels between NewFrame and EndFrame; EndFrame turns them into draw data and marks it
 * ready, and Render draws that data once. The same flags decide whether window events reach ImGui
 * at all. The backend must be open before the layer is made and must outlive it, since the
 * destructor detaches from it.
 */
#include "engine/sdl/ImGuiLayer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <stdexcept>

#include "engine/sdl/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

namespace tarvex::engine {

ImGuiLayer::ImGuiLayer(Backend& backend) : backend_(backend) {
  if (auto* window = dynamic_cast<SdlBackend*>(&backend)) {
    window_ = window->Window();
    renderer_ = window->Renderer();
  } else if (auto* headless = dynamic_cast<HeadlessBackend*>(&backend)) {
    renderer_ = headless->Renderer();
  }
  // Thrown before the context is created, so a failed construction leaves nothing to undo.
  if (!renderer_) throw std::runtime_error("ImGui needs an open SDL backend");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Panel places are fixed by the editor; nothing is written next to the executable.
  io.IniFilename = nullptr;
  ImGui::StyleColorsDark();
  if (window_) ImGui_ImplSDL2_InitForSDLRenderer(window_);
  ImGui_ImplSDLRenderer_Init(renderer_);
  if (auto* window = dynamic_cast<SdlBackend*>(&backend)) window->SetOverlay(this);
  if (auto* headless = dynamic_cast<HeadlessBackend*>(&backend)) headless->SetOverlay(this);
}

ImGuiLayer::~ImGuiLayer() {
  // Detached first, so the backend holds no pointer to a layer being torn down.
  if (auto* window = dynamic_cast<SdlBackend*>(&backend_)) window->SetOverlay(nullptr);
  if (auto* headless = dynamic_cast<HeadlessBackend*>(&backend_)) headless->SetOverlay(nullptr);
  if (frameOpen_) ImGui::EndFrame();
  // Both ImGui backends shut down before the context, since their state hangs off its IO.
  ImGui_ImplSDLRenderer_Shutdown();
  if (window_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::NewFrame(float dt) {
  // A frame begun but never ended is closed here without being drawn, as ImGui wants each NewFrame
  // paired with an end.
  if (frameOpen_) ImGui::EndFrame();
  ImGui_ImplSDLRenderer_NewFrame();
  if (window_) {
    ImGui_ImplSDL2_NewFrame();
  } else {
    ImGuiIO& io = ImGui::GetIO();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    // ImGui needs a time step above zero, so a zero or negative `dt` counts as 1/60 s.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  frameOpen_ = true;
}

void ImGuiLayer::EndFrame() {
  if (!frameOpen_) return;
  ImGui::Render();
  frameOpen_ = false;
  frameReady_ = true;
  // Panels exist again, so OnSdlEvent resumes passing window events to ImGui.
  idle_ = false;
}

void* ImGuiLayer::PictureTexture(const std::string& path, float pixels) {
  auto* graphics = dynamic_cast<SdlGraphics*>(&backend_.GetGraphics());
  if (!graphics || path.empty()) return nullptr;
  return graphics->Pictures().Texture(renderer_, path, pixels, pixels);
}

bool ImGuiLayer::OnSdlEvent(const SDL_Event& event) {
  // With no panels on screen (another scene), every event is the game's.
  if (!window_ || idle_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      // ImGui has seen the event either way; the result only says whether it claims the mouse, as
      // the keyboard case does for keys.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ImGuiLayer::Render(SDL_Renderer* renderer) {
  if (renderer != renderer_) return;
  if (!frameReady_) {
    // No EndFrame since the last Render: events bypass ImGui until the next one.
    idle_ = true;
    return;
  }
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  // A frame is drawn once; when nobody builds panels any more (another scene), none show.
  frameReady_ = false;
}

}  // namespace tarvex::engine
