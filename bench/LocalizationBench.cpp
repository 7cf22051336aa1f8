// What the language tables cost: reading the text table of a language (start-up does it once),
// and switching the language with the home screen open, every text of it re-laid and drawn.
// TARVEX_BENCH_CONTENT=DIR measures on another content folder (tables of other languages).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Scenes.h"
#include "engine/base/DataDir.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/runtime/App.h"
#include "engine/sdl/HeadlessBackend.h"
#include "localization/LocalizationController.h"
#include "persistence/CPlayerPrefs.h"
#include "screens/GameMaster.h"
#include "screens/HomeController.h"

namespace {

using namespace tarvex;

std::filesystem::path Content() {
  const char* other = std::getenv("TARVEX_BENCH_CONTENT");
  return other ? std::filesystem::path(other) : std::filesystem::path(TARVEX_CONTENT_DIR);
}

void BM_LoadTextTable(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  const auto language = static_cast<SystemLanguageEx>(state.range(0));
  for (auto _ : state) {
    // Each load in a new game, so no table is cached.
    engine::GameContext game;
    engine::GameContext::Scope use(game);
    engine::Resources::SetContentRoot(Content());
    LocalizationController::ChangeLanguage(language);
  }
}
BENCHMARK(BM_LoadTextTable)
    ->Arg(static_cast<int>(SystemLanguageEx::English))
    ->Arg(static_cast<int>(SystemLanguageEx::Arabic))
    ->Unit(benchmark::kMillisecond);

void BM_ChangeLanguageWithHomeOpen(benchmark::State& state) {
  engine::GameContext game;
  engine::GameContext::Scope use(game);
  engine::Resources::SetContentRoot(Content());
  std::string dir = (std::filesystem::temp_directory_path() / "tarvex-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) std::abort();
  engine::DataDir::SetOverride(dir);
  engine::PrefsStore::OpenDefault(std::filesystem::path(dir) / "prefs.db");
  engine::Log::SetQuiet(true);
  {
    engine::HeadlessBackend backend;
    engine::WindowOptions window;
    window.headless = true;
    std::string error;
    if (!backend.Open(window, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::App app(&backend);
    app::RegisterScenes(app.Scenes());
    GameMaster::Ensure();
    app.Step(engine::App::kFrameTime);
    // A returning player: the home screen, not the first level.
    CPlayerPrefs::SetInt("numof_enter_scene_Home", 1);
    app.Scenes().LoadScene(6);
    for (int i = 0; i < 120; ++i) app.Step(engine::App::kFrameTime);
    if (!HomeController::instance()) {
      state.SkipWithError("the home screen did not open");
      return;
    }
    const SystemLanguageEx languages[] = {SystemLanguageEx::Arabic, SystemLanguageEx::English};
    int next = 0;
    for (auto _ : state) {
      LocalizationController::ChangeLanguage(languages[next]);
      next = 1 - next;
      app.Step(engine::App::kFrameTime);  // every changed text laid out and drawn
    }
  }
  engine::Tasks::Shutdown();
  engine::PrefsStore::OpenDefault(std::nullopt);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ChangeLanguageWithHomeOpen)->Unit(benchmark::kMillisecond);

}  // namespace
