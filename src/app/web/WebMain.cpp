// The game in a browser tab. The page packs the content at /content and the fonts at /fonts, and
// before main runs it ties /data to IndexedDB and reads the saves back from it. Frames run on
// the browser's animation frames; a hidden tab pauses the game as a phone app in the background.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "app/PlayEvents.h"
#include "app/PlaySession.h"
#include "app/Scenes.h"
#include "app/web/WebPage.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/runtime/App.h"
#include "engine/sdl/CreateBackend.h"
#include "engine/sdl/SdlAudio.h"
#include "screens/GameMaster.h"
#include "screens/LoadingController.h"
#include "services/ads/AdSettings.h"

// From shell/library.js: keeps the JavaScript helpers that SDL2's audio calls in the build.
extern "C" void tarvex_keep_sdl_helpers();

namespace tarvex::app {
namespace {

// A frame after a long stall (a breakpoint, a throttled tab) moves the game on by this at most.
constexpr float kLongestStep = 0.1f;
constexpr const char* kEventsFile = "/tmp/events.jsonl";

struct WebSession {
  std::unique_ptr<engine::Backend> backend;
  std::unique_ptr<engine::SdlAudio> audio;
  std::unique_ptr<engine::App> app;
  std::optional<PlayEvents> events;
  engine::Subscription firstFrame;
  double last = 0;
  bool paused = false;
};

WebSession* session = nullptr;

void Frame() {
  WebSession& s = *session;
  const double now = emscripten_get_now();
  const float dt = std::min(kLongestStep, static_cast<float>((now - s.last) / 1000.0));
  s.last = now;
  try {
    s.app->Step(dt);
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    WebPage::ShowNote(std::string("Tarvex Ball stopped: ") + e.what() + ". Tap to start again.");
    return;
  }
  if (s.app->QuitRequested()) {
    emscripten_cancel_main_loop();
    if (engine::PrefsStore::HasDefault()) engine::PrefsStore::Default().Save();
    WebPage::ShowNote("Tarvex Ball has closed. Tap to play again.");
  }
}

bool Start(std::string& error) {
  tarvex_keep_sdl_helpers();
  if (!PrepareContent(std::filesystem::path("/content"), "/tarvex", error)) return false;
  engine::DataDir::SetOverride(std::filesystem::path("/data"));
  engine::PrefsStore::OpenDefault(engine::DataDir::Path() / "prefs.db");
  // Each commit is copied on into IndexedDB and counts as saved once it is there; a page that
  // could not tie the folder to it plays on from memory, with the game's own note that progress
  // cannot be saved.
  engine::PrefsStore::SetAfterCommit(&WebPage::KeepSaves);
  if (std::string problem = WebPage::StorageProblem(); !problem.empty()) {
    engine::PrefsStore::Default().ReportSavingProblem(problem);
  }

  // ?ads=fill=0 and the like: how the test ad network behaves, as `play --ads` takes it.
  if (std::string ads = WebPage::QueryParameter("ads"); !ads.empty()) {
    AdSettings check;
    if (!AdSettings::ApplyOverride(ads, check, error)) {
      error = "ads=" + ads + ": " + error;
      return false;
    }
    AdSettings::SetCommandLine(ads, std::nullopt);
  }

  session = new WebSession;
  WebSession& s = *session;
  // The browser draws through WebGL; SDL's software path would put CSS pixels, not device ones.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  // Naming the driver turns SDL's batching off; without it every draw call sends its own
  // vertices to WebGL and sets its state again.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  s.backend = engine::CreateBackend(false);
  engine::WindowOptions window;
  WebPage::ViewportSize(window.width, window.height);
  if (!s.backend->Open(window, error)) return false;
  LoadingController::Prepare(s.backend->GetGraphics());
  // The sound opens once the first frame is up: here its synthesiser would run on the only
  // thread, before anything is on screen.
  s.audio = engine::SdlAudio::Create(false);
  s.app = std::make_unique<engine::App>(s.backend.get());
  // What happens, as `play --events` writes it: the browser tests read it from the page.
  s.events.emplace(kEventsFile, *s.app);
  RegisterScenes(s.app->Scenes());
  GameMaster::Ensure();
  s.app->Scenes().LoadScene(0);
  s.firstFrame = s.app->onPresented.Subscribe([] {
    WebPage::FirstFrameShown();
    session->audio->OpenInBackground();
    session->firstFrame.Reset();
  });
  s.last = emscripten_get_now();
  return true;
}

}  // namespace
}  // namespace tarvex::app

// The page's back gesture or button: the phone's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvex_web_back() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_AC_BACK;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&event);
}

// The tab was hidden or shown again: the game pauses and resumes as an app sent to the
// background and brought back, and no frames run meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvex_web_visibility(int hidden) {
  using tarvex::app::session;
  if (!session || !session->app || session->paused == (hidden != 0)) return;
  session->paused = hidden != 0;
  session->app->NotifyPause(session->paused);
  if (session->paused) {
    emscripten_pause_main_loop();
    if (tarvex::engine::PrefsStore::HasDefault()) tarvex::engine::PrefsStore::Default().Save();
  } else {
    session->last = emscripten_get_now();
    emscripten_resume_main_loop();
  }
}

int main() {
  std::string error;
  bool started = false;
  try {
    started = tarvex::app::Start(error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!started) {
    tarvex::app::WebPage::ShowNote("Tarvex Ball cannot start: " + error);
    return 1;
  }
  emscripten_set_main_loop(tarvex::app::Frame, 0, 0);
  return 0;
}
