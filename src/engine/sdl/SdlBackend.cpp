/*
 * Owns the window, its renderer and the graphics object, and turns SDL's events into the engine's
 * InputEvents in canvas units. `Open` comes first: it starts the font search on a worker and makes
 * the window and renderer meanwhile. A frame then runs through BeginFrame, the game's drawing,
 * Present and AfterPresent; drawing stays queued in `graphics_` until `DrawOverlay` flushes it and
 * puts the overlay on top. A screenshot takes the same route, and `overlayDrawn_` keeps the
 * overlay from being drawn twice in a frame.
 */
#include "engine/sdl/SdlBackend.h"

#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Tasks.h"
#include "engine/base/Trace.h"
#include "engine/sdl/Screenshot.h"

namespace tarvex::engine {
namespace {

// A kernel render node the player may open means a graphics card. Without one, OpenGL is Mesa's
// software rasteriser, which takes most of start-up to load and draws this game's flat pictures
// no faster than SDL's own software renderer.
bool HasGraphicsCard() {
  std::error_code ignored;
  // A missing or unreadable /dev/dri only sets the error code and gives an empty iteration, so the
  // answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
    const std::string name = entry.path().filename().string();
    // An entry such as renderD128 counts if it can be opened; card0 does not.
    if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // A driver the user asked SDL for wins over the guess.
  if (HasGraphicsCard() || SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    if (SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      return renderer;
    }
    Log::Warning("no GPU renderer ({}); drawing in software", SDL_GetError());
  }
  // Straight into the window's own pixels, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Packs the keys into bits: shift 1, ctrl 2, alt 4, left or right key alike. Ctrl with shift gives
// 3.
int Modifiers(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0);
}

}  // namespace

SdlBackend::~SdlBackend() {
  // Textures belong to the renderer and die with it, so `graphics_` drops its cached ones first;
  // the renderer in turn goes before its window.
  graphics_.SetRenderer(nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Open(const WindowOptions& options, std::string& error) {
  if (window_) return true;
  // Finding the fonts does not touch SDL, so it runs while the window and its renderer (the
  // slowest part of start-up) are made.
  struct Fonts {
    std::promise<std::string> error;
  };
  // Shared with the task, so the promise outlives `set_value` even when Open has already returned
  // with the result.
  auto fonts = std::make_shared<Fonts>();
  std::future<std::string> fontsFound = fonts->error.get_future();
  Tasks::Run([this, fonts] {
    Trace::Span span("start-up: fonts");
    std::string message;
    graphics_.Open(message);
    fonts->error.set_value(message);
  });
  auto fontsReady = [&] {
    std::string message = fontsFound.get();
    if (message.empty()) return true;
    error = message;
    return false;
  };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Each `emplace` ends the running span and starts the next; the reset further down ends the last
  // one, so waiting for the fonts is not counted as renderer time.
  std::optional<Trace::Span> step(std::in_place, "start-up: video");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() +
            "); without a display, run with --headless";
    // The task uses `this`, so Open must not return while it runs: the caller may destroy the
    // backend after a failure.
    fontsFound.wait();
    return false;
  }
  videoStarted_ = true;
  step.emplace("start-up: window");
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width > 0 ? options.width : 540,
                             options.height > 0 ? options.height : 960,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    fontsFound.wait();
    return false;
  }
  step.emplace("start-up: renderer");
  renderer_ = CreateRenderer(window_);
  step.reset();
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    fontsFound.wait();
    return false;
  }
  // Past this point the worker no longer touches `graphics_`, so this thread may.
  if (!fontsReady()) return false;
  graphics_.SetRenderer(renderer_);
#ifdef __EMSCRIPTEN__
  // The page keeps the canvas's pixels between frames (shell/index.html), so each frame draws
  // only what changed: a phone pays for every pixel drawn.
  graphics_.HoldFrames(true);
#endif
  graphics_.SetContentRoot(options.contentRoot);
  UpdatePixelSize();
  SDL_StartTextInput();
  return true;
}

void SdlBackend::UpdatePixelSize() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  graphics_.SetPixelSize(w, h);
}

// Works with fractions of the window, since with high DPI a window unit may span several pixels:
// in a window 540 units wide, x = 270 gives 0.5 whatever the pixel width.
Vec2 SdlBackend::WindowToCanvas(float x, float y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return graphics_.FractionToCanvas(x / static_cast<float>(std::max(w, 1)),
                                    y / static_cast<float>(std::max(h, 1)));
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (overlay_ && overlay_->OnSdlEvent(e)) continue;
    InputEvent event;
    // In this switch `continue` drops the event and moves on to the next one, while `break` leads
    // to the push at the end.
    switch (e.type) {
      case SDL_QUIT:
        event.kind = InputEvent::Kind::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
        UpdatePixelSize();
        event.kind = InputEvent::Kind::Resize;
        event.position = graphics_.CanvasSize();
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
        // A flipped wheel reports its amounts negated, so they are turned back to one direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        event.kind = InputEvent::Kind::Wheel;
        event.position = WindowToCanvas(static_cast<float>(x), static_cast<float>(y));
        event.wheel = {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)};
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their synthesised mouse twins are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
        event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                   : InputEvent::Kind::PointerUp;
        event.position =
            WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        event.kind = InputEvent::Kind::PointerMove;
        event.position =
            WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        // One finger at a time: the first one down owns the pointer until it lifts.
        if (e.type == SDL_FINGERDOWN) {
          if (fingerDown_) continue;
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          event.kind = InputEvent::Kind::PointerDown;
        } else {
          if (!fingerDown_ || e.tfinger.fingerId != finger_) continue;
          event.kind =
              e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove;
          if (e.type == SDL_FINGERUP) fingerDown_ = false;
        }
        // SDL gives finger positions as fractions of the window already.
        event.position = graphics_.FractionToCanvas(e.tfinger.x, e.tfinger.y);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          if (e.key.repeat) continue;  // one press closes one dialog
          event.kind = InputEvent::Kind::Back;
        } else {
          event.kind = InputEvent::Kind::Key;
          event.key = e.key.keysym.sym;
          event.modifiers = Modifiers(e.key.keysym.mod);
        }
        break;
      case SDL_TEXTINPUT:
        // A typed character usually arrives twice: as a key press with `key` and here with `text`.
        // The text event carries no modifiers, so the current ones are asked for.
        event.kind = InputEvent::Kind::Key;
        event.text = e.text.text;
        event.modifiers = Modifiers(static_cast<Uint16>(SDL_GetModState()));
        break;
      default:
        continue;
    }
    out.push_back(std::move(event));
  }
}

void SdlBackend::BeginFrame(Color clear) {
  overlayDrawn_ = false;
  graphics_.BeginFrame(clear);
}

void SdlBackend::DrawOverlay() {
  graphics_.Flush();
  if (overlay_ && !overlayDrawn_ && renderer_) overlay_->Render(renderer_);
  overlayDrawn_ = true;
}

void SdlBackend::Present() {
  // Leaves the previous picture on screen; the queued drawing is thrown away by the next
  // BeginFrame.
  if (graphics_.KeepsLastFrame()) return;
  DrawOverlay();
  if (renderer_ && graphics_.FinishFrame()) SDL_RenderPresent(renderer_);
}

void SdlBackend::AfterPresent() { graphics_.AfterPresent(); }

bool SdlBackend::SaveScreenshot(const std::string& pngPath, std::string& error) {
  // Flushing empties the queue, so the Present that follows finds no picture to wait for and does
  // not skip this frame.
  DrawOverlay();
  return Screenshot::Save(renderer_, pngPath, error);
}

}  // namespace tarvex::engine
