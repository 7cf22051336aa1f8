/*
 * Runs the level editor in a window or headless and turns the outcome into an exit code. The
 * command's callback checks the options that need nothing opened, then RunEdit finds the content,
 * loads the script, opens the preferences store and the backend, and steps the app until it quits
 * or the script ends. The hooks that reach into the running app are cleared while it still exists;
 * only then are tasks shut down and the store saved and given up. Code 2 stands for bad input or
 * an unusable folder, 1 for a missing display, a window that will not open or a screenshot that
 * cannot be written.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/CommandRegistry.h"
#include "app/EditScript.h"
#include "app/EditorScenes.h"
#include "app/PlaySession.h"
#include "editor/EditorPanels.h"
#include "editor/LevelEditorController.h"
#include "engine/base/DataDir.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/runtime/App.h"
#include "engine/sdl/CreateBackend.h"
#include "engine/sdl/ImGuiLayer.h"
#include "persistence/ConfigController.h"
#include "scene/MainController.h"

namespace tarvex::app {
namespace {

struct EditArgs {
  bool headless = false;
  std::string window = "1280x720";
  std::string dataDir, content, script, screenshot;
  // 0 means no seed was given, so `--seed 0` leaves the generator unseeded too.
  unsigned long long seed = 0;
};

// A variable that is set but empty counts as not set.
bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RunEdit(const EditArgs& args, int width, int height) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::optional<std::filesystem::path> content;
  if (!args.content.empty()) content = args.content;
  // Finding a folder is not enough: it must also hold the settings resource, or a wrong --content
  // would only show up later.
  if (!engine::Resources::Init(content, exe, TARVEX_CONTENT_DIR) ||
      !engine::Resources::Exists(ConfigController::kSettingsResource)) {
    std::cerr << "tarvex edit: no content folder found; pass --content DIR\n";
    return 2;
  }
  // Loaded before the store and the window are opened, so a bad script is refused with nothing to
  // undo.
  std::optional<EditScript> script;
  if (!args.script.empty()) {
    try {
      script.emplace(EditScript::Load(args.script));
    } catch (const EditScript::Error& e) {
      std::cerr << "tarvex edit: " << e.what() << "\n";
      return 2;
    }
  }
  if (!args.headless && !HasDisplay()) {
    std::cerr << "tarvex edit: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                 "Run the editor headless with a script instead, for example:\n"
                 "  ./build/default/tarvex edit --headless --script steps.json\n";
    return 1;
  }
  // Must come before DataDir::Path() is asked for below, or the store would open in the default
  // place.
  if (!args.dataDir.empty()) engine::DataDir::SetOverride(std::filesystem::path(args.dataDir));
  try {
    engine::PrefsStore::OpenDefault(engine::DataDir::Path() / "prefs.db");
  } catch (const std::exception& e) {
    std::cerr << "tarvex edit: cannot open the data directory: " << e.what() << "\n";
    return 2;
  }
  if (args.seed) engine::Random::Seed(args.seed);

  auto backend = engine::CreateBackend(args.headless);
  engine::WindowOptions window;
  window.width = width;
  window.height = height;
  window.headless = args.headless;
  window.title = "Tarvex Ball level editor";
  std::string error;
  if (!backend->Open(window, error)) {
    std::cerr << "tarvex edit: " << error << "\n";
    // This return skips the common ending, so the default store is given up here as well.
    engine::PrefsStore::OpenDefault(std::nullopt);
    return 1;
  }
  int code = 0;
  {
    // The inner block ends the layer and then the app before the tasks and the store are shut
    // down; the backend is declared outside because both use it.
    engine::App app(backend.get());
    app.SetClearColor({28, 31, 40, 255});
    engine::ImGuiLayer layer(*backend);
    // EditorPanels keeps a pointer to this local, so it is set back to null before the block ends.
    EditorPanels::SetLayer(&layer);
    RegisterEditorScenes(app.Scenes());
    InstallPlayHandler(app);
    app.Scenes().LoadScene(kEditorScene);
    auto due = std::chrono::steady_clock::now();
    auto frame = [&] {
      if (app.QuitRequested()) return false;
      app.Step(engine::App::kFrameTime);
      if (!args.headless) {
        // The deadline moves on by a fixed step instead of starting from the current time, so
        // delays do not add up. If a frame were 10 ms and one took 14, the next would wait only
        // until 6 ms later.
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(engine::App::kFrameTime));
        std::this_thread::sleep_until(due);
      }
      return true;
    };
    if (script) {
      try {
        script->Play(app, *backend, frame);
      } catch (const EditScript::Error& e) {
        std::cerr << "tarvex edit: " << e.what() << "\n";
        code = 2;
      }
    } else {
      // The condition does all the work: each call steps one frame, and false means a quit was
      // requested.
      while (frame()) {
      }
    }
    // Taken while the app still holds its last frame, and skipped after a failed script, whose
    // code 2 is kept.
    if (!args.screenshot.empty() && code == 0 && !backend->SaveScreenshot(args.screenshot, error)) {
      std::cerr << "tarvex edit: cannot write the screenshot: " << error << "\n";
      code = 1;
    }
    if (!app.QuitRequested()) app.Quit();
    LevelEditorController::SetPlayHandler(nullptr);
    LevelEditorController::SetResumeLevel(std::nullopt);
    MainController::SetTestLevel(nullptr);
    EditorPanels::SetLayer(nullptr);
  }
  engine::Tasks::Shutdown();
  // Saving has to come before the store is given up in the next call, after which there is no
  // default to save.
  if (engine::PrefsStore::HasDefault()) engine::PrefsStore::Default().Save();
  engine::PrefsStore::OpenDefault(std::nullopt);
  return code;
}

CommandRegistrar registrar("edit", [](CLI::App& parent, int& exitCode) {
  auto args = std::make_shared<EditArgs>();
  auto* cmd =
      parent.add_subcommand("edit", "The level editor: build, generate, solve and save levels");
  cmd->add_flag("--headless", args->headless, "Run without a display, on a virtual clock");
  cmd->add_option("--data-dir", args->dataDir, "Where levels, settings and shortcuts live");
  cmd->add_option("--content", args->content, "The content folder");
  cmd->add_option("--window", args->window, "Window size in pixels, WxH (default 1280x720)");
  cmd->add_option("--script", args->script, "Run the steps of a JSON edit script, then quit");
  cmd->add_option("--screenshot", args->screenshot, "Write a PNG of the last frame");
  cmd->add_option("--seed", args->seed, "Seed for every random draw of the run");
  cmd->callback([args, &exitCode] {
    int width = 0, height = 0;
    if (!ParseWindowSize(args->window, width, height)) {
      std::cerr << "tarvex edit: --window wants WxH, for example 1280x720, not '" << args->window
                << "'\n";
      exitCode = 2;
      return;
    }
    // Without a script a headless run has nobody to ask it to quit, and its frame loop would spin
    // without sleeping.
    if (args->headless && args->script.empty()) {
      std::cerr << "tarvex edit: --headless needs --script FILE (what to do)\n";
      exitCode = 2;
      return;
    }
    exitCode = RunEdit(*args, width, height);
  });
});

}  // namespace
}  // namespace tarvex::app
