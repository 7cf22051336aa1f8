#include "app/PlaySession.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/PlayEvents.h"
#include "app/PlayScript.h"
#include "app/Scenes.h"
#include "core/BoardSim.h"
#include "diagnostics/GameTest.h"
#include "diagnostics/LogManager.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/base/TempDir.h"
#include "engine/base/Trace.h"
#include "engine/runtime/App.h"
#include "engine/sdl/CreateBackend.h"
#include "engine/sdl/FontFinder.h"
#include "engine/sdl/SdlAudio.h"
#include "localization/LocalizationController.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/ConfigController.h"
#include "persistence/Prefs.h"
#include "rules/ContrastStrategy.h"
#include "scene/MainController.h"
#include "screens/GameMaster.h"
#include "screens/LoadingController.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdUtils.h"

namespace tarvex::app {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  auto digits = [](const std::string& s) {
    return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  std::string w = text.substr(0, x), h = text.substr(x + 1);
  if (!digits(w) || !digits(h)) return false;
  int wi = std::stoi(w), hi = std::stoi(h);
  if (wi <= 0 || hi <= 0) return false;
  width = wi;
  height = hi;
  return true;
}

namespace {

struct CataloguePlace {
  int world = 0;
  int level = 0;
};

// ".../World_19/Level_59.json" is world 19, level 59 of its mode; a record kept anywhere else is
// shown as the first level of the first world.
CataloguePlace PlaceOf(const std::filesystem::path& file) {
  auto number = [](const std::string& name, const std::string& head) -> std::optional<int> {
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return {};
    int value = 0;
    for (char c : name.substr(head.size())) {
      if (c < '0' || c > '9' || value > 100000) return {};
      value = value * 10 + (c - '0');
    }
    return value;
  };
  std::optional<int> level = number(file.stem().string(), "Level_");
  std::optional<int> world = number(file.parent_path().filename().string(), "World_");
  if (!level || !world) return {};
  return {*world, *level};
}

// The game screen's logical scene number.
constexpr int kGameScene = 4;

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Milliseconds since this process was started: from TARVEX_STARTED_AT (seconds since the epoch)
// when a launcher stamped it, else from the kernel's record, which counts in 10 ms ticks.
double MillisecondsSinceProcessStart() {
  if (const char* stamp = std::getenv("TARVEX_STARTED_AT")) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - std::atof(stamp) * 1000.0;
  }
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold spaces; the fields after its closing parenthesis are plain.
  auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // starttime is the 22nd field overall, the 20th after the name.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double startedMs = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startedMs;
}

void PrintHeadlessHint() {
  std::cerr << "tarvex play: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
               "Run the game headless instead, for example:\n"
               "  ./build/default/tarvex play --headless --seconds 5 --screenshot out.png\n";
}

}  // namespace

bool PrepareContent(const std::optional<std::filesystem::path>& content,
                    const std::filesystem::path& executable, std::string& error) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink(executable, ec);
  if (ec) exe = executable;
  if (!engine::Resources::Init(content, exe, TARVEX_CONTENT_DIR)) {
    error = "no content folder found; pass --content DIR";
    return false;
  }
  // Stored values are encrypted with the salts of the shipped settings; without them nothing could
  // be saved, so a wrong folder is refused here rather than failing mid-run.
  if (!engine::Resources::Exists(ConfigController::kSettingsResource)) {
    error = engine::Resources::ContentRoot().string() + " has no " +
            ConfigController::kSettingsResource + "; pass --content DIR";
    return false;
  }
  std::string settingsProblem;
  auto settings = engine::Resources::LoadText(ConfigController::kSettingsResource);
  if (!settings || !CPlayerPrefs::LoadSettings(*settings, &settingsProblem)) {
    error = std::string(ConfigController::kSettingsResource) + ": " +
            (settings ? settingsProblem : "cannot be read");
    return false;
  }
  return true;
}

namespace {

// What a play reads before it opens anything: the content, the script and the level file.
// 0, or the exit code.
int LoadInputs(const PlayOptions& options, const std::filesystem::path& executable,
               std::optional<PlayScript>& script, std::shared_ptr<Level>& level) {
  std::string contentProblem;
  if (!PrepareContent(options.content, executable, contentProblem)) {
    std::cerr << "tarvex play: " << contentProblem << "\n";
    return 2;
  }
  try {
    if (options.script) script.emplace(PlayScript::Load(*options.script));
    if (options.level) level = std::make_shared<Level>(BoardSim::LoadLevelFile(*options.level));
  } catch (const std::exception& e) {
    std::cerr << "tarvex play: " << e.what() << "\n";
    return 2;
  }
  if (!options.headless && !HasDisplay()) {
    PrintHeadlessHint();
    return 1;
  }
  return 0;
}

// The store opens on a worker while the window (or the headless renderer) is made. 0, or the
// exit code.
int OpenStoreAndWindow(const PlayOptions& options, bool tryOut,
                       std::optional<engine::TempDir>& levelSaves,
                       std::unique_ptr<engine::Backend>& backend) {
  // A level tried out from a file plays on saves of its own, so the player's stars and best
  // moves stay as they were.
  if (tryOut && !options.dataDir) levelSaves.emplace("tarvex-level-");
  engine::DataDir::SetOverride(levelSaves ? levelSaves->path() : options.dataDir);
  // The store opens on a worker while the window is made; nothing reads it before the scenes.
  auto storeError = std::make_shared<std::promise<std::string>>();
  std::future<std::string> storeOpened = storeError->get_future();
  engine::Tasks::Run([storeError] {
    engine::Trace::Span span("start-up: open the store");
    try {
      engine::PrefsStore::OpenDefault(engine::DataDir::Path() / "prefs.db");
      storeError->set_value({});
    } catch (const std::exception& e) {
      storeError->set_value(e.what());
    }
  });
  // What the start-up object decrypts first, derived while the window is made.
  PrepareStartCiphers();
  if (options.seed) engine::Random::Seed(*options.seed);
  AdSettings::SetCommandLine(options.ads, options.seed);
  LocalizationController::SetRequestedLanguage(options.language);

  backend = engine::CreateBackend(options.headless);
  engine::WindowOptions window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.headless = options.headless;
  std::string error;
  bool opened = false;
  {
    engine::Trace::Span span(options.headless ? "start-up: headless renderer"
                                              : "start-up: window and renderer");
    opened = backend->Open(window, error);
  }
  std::string storeProblem = storeOpened.get();
  if (!storeProblem.empty()) {
    std::cerr << "tarvex play: cannot open the data directory: " << storeProblem << "\n";
    return 2;
  }
  if (!opened) {
    if (!options.headless) {
      std::cerr << "tarvex play: cannot open a window: " << error << "\n";
      PrintHeadlessHint();
    } else {
      std::cerr << "tarvex play: cannot start the headless renderer: " << error << "\n";
    }
    engine::PrefsStore::OpenDefault(std::nullopt);
    return 1;
  }
  return 0;
}

// The scenes, the in-game log and the start-up object, then the first scene: the loading screen,
// or the game screen for a level tried out from a file.
void StartScenes(engine::App& app, const PlayOptions& options, const std::shared_ptr<Level>& level,
                 bool start) {
  RegisterScenes(app.Scenes());
  GameTest::SetTestMode(options.testMode);
  // The in-game log hears the developer messages of the whole run, start-up included.
  LogManager::CaptureEngineLog(true);
  // The start-up object: rule classes, music and sound, the invocation queue's frame hook and
  // its pause and quit broadcast.
  if (start) {
    engine::Trace::Span span("start-up: scenes and the start-up object");
    GameMaster::Ensure();
    MainController::SetTestLevel(level);
    // The board picks its header and rules by the player's mode, and names the world and
    // level a catalogue record came from.
    if (level) {
      Prefs::setCurrentMode(Level::ModeName(level->mode));
      const CataloguePlace place = PlaceOf(*options.level);
      Prefs::setCurrentWorld(place.world);
      Prefs::setCurrentLevel(place.level);
    }
    app.Scenes().LoadScene(
        level ? Corvane::Strategy::ContrastStrategy::UI::GetSceneIndex(kGameScene) : 0);
  }
}

// Runs the frames: the script's, a number of seconds' or until the player quits. The exit code.
int PlayFrames(engine::App& app, engine::Backend& backend, const PlayOptions& options,
               const std::optional<PlayScript>& script, int code) {
  // Frames of 1/60 s: virtual when headless, paced by vsync otherwise.
  int limit =
      options.seconds ? static_cast<int>(*options.seconds / engine::App::kFrameTime + 0.5f) : -1;
  int played = 0;
  // A window without vsync (the software renderer) must not run faster than the game's rate.
  auto due = std::chrono::steady_clock::now();
  auto frame = [&] {
    if (app.QuitRequested() || (limit >= 0 && played >= limit)) return false;
    app.Step(engine::App::kFrameTime);
    ++played;
    if (!options.headless) {
      due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(engine::App::kFrameTime));
      std::this_thread::sleep_until(due);
    }
    return true;
  };
  if (code == 2) {
    app.Quit();
  } else if (script) {
    try {
      script->Play(app, backend, frame);
    } catch (const PlayScript::Error& e) {
      std::cerr << "tarvex play: " << e.what() << "\n";
      code = 2;
    }
  } else if (options.seconds) {
    while (frame()) {
    }
  } else {
    app.Run();
  }
  return code;
}

// One run of the game in `app`, from its scenes to its last frame. The exit code.
int PlayInApp(engine::App& app, engine::Backend& backend, engine::SdlAudio& audio,
              const PlayOptions& options, const std::optional<PlayScript>& script,
              const std::shared_ptr<Level>& level) {
  int code = 0;
  // Ad spacing follows the run's own clock, so a headless run sees its virtual seconds.
  if (options.headless) {
    const double start = AdUtils::GetCurrentTime();
    AdUtils::SetClock([&app, start] { return start + app.RealTimeSinceStartup(); });
  }
  std::optional<PlayEvents> events;
  if (options.events) {
    try {
      events.emplace(*options.events, app);
    } catch (const std::exception& e) {
      std::cerr << "tarvex play: " << e.what() << "\n";
      code = 2;
    }
  }
  StartScenes(app, options, level, code == 0);
  auto started = std::chrono::steady_clock::now();
  // Once the first frame is on screen, say how long start-up took.
  engine::Subscription firstFrame = app.onPresented.Subscribe([&firstFrame, &audio] {
    engine::Log::Info("first frame on screen {:.0f} ms after the process started",
                      MillisecondsSinceProcessStart());
    audio.OpenInBackground();
    firstFrame.Reset();
  });
  code = PlayFrames(app, backend, options, script, code);
  if (!options.headless) {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("played {} frames in {:.2f} s ({:.1f} frames per second)", app.FrameCount(),
                      wall, wall > 0 ? app.FrameCount() / wall : 0.0);
  }
  if (!options.screenshot.empty() && code != 2) {
    std::string error;
    if (!backend.SaveScreenshot(options.screenshot, error)) {
      std::cerr << "tarvex play: cannot write the screenshot: " << error << "\n";
      code = 1;
    }
  }
  if (!app.QuitRequested()) app.Quit();
  MainController::SetTestLevel(nullptr);
  AdUtils::SetClock({});
  LogManager::CaptureEngineLog(false);
  GameTest::SetTestMode(false);
  return code;
}

}  // namespace

int RunPlay(const PlayOptions& options, const std::filesystem::path& executable) {
#ifdef __GLIBC__
  // Pictures and sounds are made in buffers of a few megabytes on worker threads. glibc raises
  // its threshold for mapping a block of its own past each one freed, so the next ones stay in
  // the workers' heaps once freed: about 6 MB of the peak playing. A fixed threshold returns them.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  if (engine::Trace::Enabled())
    engine::Log::Info("trace: start-up: play begins {:.1f} ms after the process started",
                      MillisecondsSinceProcessStart());
  // The font configuration loads on a worker while the content and the store are opened.
  engine::FontFinder::LoadInBackground();
  std::optional<PlayScript> script;
  std::shared_ptr<Level> level;
  if (int code = LoadInputs(options, executable, script, level)) return code;

  std::optional<engine::TempDir> levelSaves;
  std::unique_ptr<engine::Backend> backend;
  if (int code = OpenStoreAndWindow(options, level != nullptr, levelSaves, backend)) return code;
  // The loading screen's pictures are rasterised on workers while the rest starts up.
  if (!level) LoadingController::Prepare(backend->GetGraphics());
  // The sound device opens on a worker once the first frame is on screen; what the game plays
  // meanwhile is handed over.
  auto audio = engine::SdlAudio::Create(options.headless);

  int code = 0;
  {
    engine::App app(backend.get());
    code = PlayInApp(app, *backend, *audio, options, script, level);
  }
  engine::Tasks::Shutdown();
  if (engine::PrefsStore::HasDefault()) engine::PrefsStore::Default().Save();
  engine::PrefsStore::OpenDefault(std::nullopt);
  engine::Audio::Install(nullptr);
  audio.reset();
  return code;
}

}  // namespace tarvex::app
