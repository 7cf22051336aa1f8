/*
 * Draws frames into a memory surface through a software renderer, and gives them back as a PNG or
 * as single pixels. Open makes the surface and renderer and hands the renderer to the graphics
 * object. A frame then runs from BeginFrame to Present, with the overlay put on top once: at
 * Present, or earlier when a screenshot is taken.
 */
#include "engine/sdl/HeadlessBackend.h"

#include <cstddef>

#include "engine/sdl/Screenshot.h"

namespace tarvex::engine {

HeadlessBackend::~HeadlessBackend() {
  // The graphics object lets go of the renderer while it still exists; the surface goes last, as
  // the renderer draws into its pixels.
  graphics_.SetRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool HeadlessBackend::Open(const WindowOptions& options, std::string& error) {
  if (renderer_) return true;
  if (options.width <= 0 || options.height <= 0) {
    error = "the headless screen needs a positive size";
    return false;
  }
  if (!graphics_.Open(error)) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer_) {
    error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
    return false;
  }
  graphics_.SetRenderer(renderer_);
  graphics_.SetPixelSize(options.width, options.height);
  graphics_.SetContentRoot(options.contentRoot);
  return true;
}

void HeadlessBackend::PollEvents(std::vector<InputEvent>&) {}

void HeadlessBackend::BeginFrame(Color clear) {
  overlayDrawn_ = false;
  graphics_.BeginFrame(clear);
}

void HeadlessBackend::DrawOverlay() {
  // Whatever the graphics object still holds goes out first, so that the overlay lands on top of
  // it.
  graphics_.Flush();
  if (overlay_ && !overlayDrawn_ && renderer_) overlay_->Render(renderer_);
  // Set so that a Present after a screenshot does not blend the overlay over itself.
  overlayDrawn_ = true;
}

void HeadlessBackend::Present() {
  if (graphics_.KeepsLastFrame()) return;
  DrawOverlay();
  if (renderer_) SDL_RenderFlush(renderer_);
}

void HeadlessBackend::AfterPresent() { graphics_.AfterPresent(); }

bool HeadlessBackend::SaveScreenshot(const std::string& pngPath, std::string& error) {
  DrawOverlay();
  return Screenshot::Save(renderer_, pngPath, error);
}

Color HeadlessBackend::PixelAt(int x, int y) {
  if (!renderer_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  graphics_.Flush();
  SDL_RenderFlush(renderer_);
  // Rows lie `pitch` bytes apart, which may be more than width * 4, so the row is found in bytes
  // before indexing whole pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];  // ARGB8888
  // 0xFF336699 comes apart as red 0x33, green 0x66, blue 0x99 and alpha 0xFF.
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)};
}

}  // namespace tarvex::engine
