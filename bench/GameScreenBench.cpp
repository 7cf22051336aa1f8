// The game screen's costs: one frame of update with the path hint's arrows flowing (no drawing),
// and the longest frame of a headless run from the loading screen into the first level; and the
// longest frame while each of the home screen's daily reward, calendar and achievements opens.
#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "core/Board.h"
#include "engine/base/DataDir.h"
#include "engine/base/GameContext.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/runtime/App.h"
#include "engine/sdl/HeadlessBackend.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/AchievementStrategy.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/DailyRewardStrategy.h"
#include "rules/TimeStrategy.h"
#include "screens/CUtils.h"
#include "screens/DialogController.h"
#include "screens/GameMaster.h"
#include "screens/HomeController.h"
#include "screens/LoadingController.h"

namespace {

using namespace tarvex;

// A fresh player in a temporary data dir, with the shipped content.
class Player {
 public:
  Player() {
    engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
    std::string dir = (std::filesystem::temp_directory_path() / "tarvex-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    dir_ = dir;
    engine::DataDir::SetOverride(dir_);
    engine::PrefsStore::OpenDefault(dir_ / "prefs.db");
  }
  ~Player() {
    engine::Tasks::Shutdown();
    engine::PrefsStore::OpenDefault(std::nullopt);
    std::filesystem::remove_all(dir_);
  }

 private:
  // Each player is a game of its own, so the next starts the rules afresh, as a new process would.
  engine::GameContext game_;
  engine::GameContext::Scope use_{game_};
  std::filesystem::path dir_;
};

// The game with its scenes in a headless window, as tarvex play starts it, not yet running.
class HeadlessGame {
 public:
  // False, with the benchmark skipped, when there is no headless window.
  bool Open(benchmark::State& state) {
    // As tarvex play does, while the window is made.
    app::PrepareStartCiphers();
    engine::WindowOptions window;
    window.headless = true;
    std::string error;
    if (!backend_.Open(window, error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    LoadingController::Prepare(backend_.GetGraphics());
    app_.emplace(&backend_);
    app::RegisterScenes(app_->Scenes());
    return true;
  }
  engine::App& app() { return *app_; }

 private:
  engine::HeadlessBackend backend_;
  std::optional<engine::App> app_;  // goes before the backend it draws on
};

// The main thread's own processor time, which other work on a busy machine does not inflate.
double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_GameFrameWithPathHint(benchmark::State& state) {
  Player player;
  engine::App app;
  app::RegisterScenes(app.Scenes());
  GameMaster::Ensure();
  app.Step(engine::App::kFrameTime);
  // A 6x6 level late in the Classic worlds, where the hint track is long.
  Prefs::setCurrentMode("Classic");
  Prefs::setCurrentWorld(19);
  Prefs::setCurrentLevel(59);
  app.Scenes().LoadScene(9);
  for (int i = 0; i < 10; ++i) app.Step(engine::App::kFrameTime);
  if (!Board::instance) {
    state.SkipWithError("the game screen did not load");
    return;
  }
  Board::instance->ShowHint();
  for (int i = 0; i < 120; ++i) app.Step(engine::App::kFrameTime);
  for (auto _ : state) app.Step(engine::App::kFrameTime);
}
BENCHMARK(BM_GameFrameWithPathHint)->Unit(benchmark::kMicrosecond);

// Every frame from start-up to the first level's board on screen, at phone size; the counters are
// the longest single frame, scene builds included, and the median frame.
void BM_LongestFrameLoadingToFirstLevel(benchmark::State& state) {
  double longest = 0;
  std::vector<double> frames;
  const char* trace = std::getenv("TARVEX_BENCH_TRACE");
  double traceOver = trace ? std::atof(trace) : 0;
  if (traceOver == 1) traceOver = 16;
  for (auto _ : state) {
    Player player;
    HeadlessGame game;
    if (!game.Open(state)) return;
    engine::App& app = game.app();
    GameMaster::Ensure();
    app.Scenes().LoadScene(0);
    // Loading (about 4 s), home, then the first visit's jump into the first level.
    for (int i = 0; i < 60 * 8; ++i) {
      auto begin = std::chrono::steady_clock::now();
      const double cpu = ThreadMilliseconds();
      app.Step(engine::App::kFrameTime);
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
              .count();
      longest = std::max(longest, ms);
      frames.push_back(ms);
      // TARVEX_BENCH_TRACE=1 names the frames over a 60 Hz budget; a larger number is the
      // threshold in milliseconds.
      if (traceOver > 0 && ms > traceOver) {
        std::fprintf(stderr, "frame %d scene %d: %.1f ms (main thread %.1f ms)\n", i,
                     app.Scenes().activeSceneIndex(), ms, ThreadMilliseconds() - cpu);
      }
    }
    if (!Board::instance) state.SkipWithError("the first level did not load");
  }
  state.counters["longest_frame_ms"] = longest;
  if (!frames.empty()) {
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2),
                     frames.end());
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
  }
}
BENCHMARK(BM_LongestFrameLoadingToFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// A returning player with twelve levels open starts the game at phone size and waits on the home
// screen; then a dialog opens, and the counters are the longest of the next three seconds'
// frames, drawing included: on the clock and in the main thread's processor time. Argument 0:
// the daily reward that home opens itself; 1: the calendar; 2: the achievements screen.
void BM_LongestFrameOpeningHomeDialogs(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  double longest = 0;
  double longestCpu = 0;
  for (auto _ : state) {
    Player player;
    HeadlessGame game;
    if (!game.Open(state)) return;
    engine::App& app = game.app();
    Prefs::SetUnlockedLevel("Classic", 0, 12);
    CUtils::SetNumofEnterScene(HomeController::kSceneName, 1);
    if (which != 0) DataManager::SaveShowDailyRewardCount(1);
    GameMaster::Ensure();
    app.Scenes().LoadScene(0);
    // The daily reward opens with the home screen, about 3.5 s in; the others wait for home.
    const int settle = which == 0 ? 60 : 60 * 6;
    for (int i = 0; i < settle; ++i) app.Step(engine::App::kFrameTime);
    if (which == 1)
      DialogController::instance()->ShowDialog(DialogType::DailyChallenge,
                                               DialogShow::REPLACE_CURRENT);
    if (which == 2) CUtils::LoadScene(5, true);
    for (int i = 0; i < (which == 0 ? 300 : 180); ++i) {
      auto begin = std::chrono::steady_clock::now();
      const double cpu = ThreadMilliseconds();
      app.Step(engine::App::kFrameTime);
      longestCpu = std::max(longestCpu, ThreadMilliseconds() - cpu);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - begin)
                                      .count());
    }
    DialogController* dialogs = DialogController::instance();
    if (which < 2 && !(dialogs && dialogs->IsDialogShowing()))
      state.SkipWithError("the dialog did not open");
    if (which == 2 && app.Scenes().activeSceneIndex() != 10)
      state.SkipWithError("the achievements screen did not open");
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_cpu_ms"] = longestCpu;
}
BENCHMARK(BM_LongestFrameOpeningHomeDialogs)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
