// One frame of the headless renderer at full phone resolution (1080x1920) drawing the loading
// screen: a full-screen picture, the logo, texts and the bouncing ball.
#include <benchmark/benchmark.h>

#include "app/Scenes.h"
#include <cstdlib>
#include <filesystem>

#include "engine/base/DataDir.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/runtime/App.h"
#include "engine/sdl/HeadlessBackend.h"

namespace {

using tarvex::engine::App;

void BM_HeadlessRenderFrame(benchmark::State& state) {
  tarvex::engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
  std::string dir = (std::filesystem::temp_directory_path() / "tarvex-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  tarvex::engine::DataDir::SetOverride(dir);
  tarvex::engine::PrefsStore::OpenDefault(std::filesystem::path(dir) / "prefs.db");
  tarvex::engine::HeadlessBackend backend;
  tarvex::engine::WindowOptions window;
  window.width = 1080;
  window.height = 1920;
  window.headless = true;
  std::string error;
  if (!backend.Open(window, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  App app(&backend);
  tarvex::app::RegisterScenes(app.Scenes());
  app.Scenes().LoadScene(0);
  // Warm the picture and text caches, as a player's first second does.
  for (int i = 0; i < 60; ++i) app.Step(App::kFrameTime);
  for (auto _ : state) app.Step(App::kFrameTime);
  tarvex::engine::PrefsStore::OpenDefault(std::nullopt);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
