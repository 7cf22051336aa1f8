// The board's own costs: a whole sim of a 6x6 level solved by one slide (load, the move, the ball
// to the goal), and one frame of a moving 6x6 level with its ball rolling.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BallProvider.h"
#include "core/Board.h"
#include "core/BoardSim.h"
#include "core/BoardSimController.h"
#include "engine/base/PrefsStore.h"
#include "engine/runtime/App.h"
#include "persistence/Prefs.h"

namespace {

using namespace tarvex;
using Type = TileDefs::Type;
using Path = TileDefs::Path;

TileP Cell(Type type, std::vector<Path> paths = {}) {
  TileP p;
  p.type = type;
  p.paths = std::move(paths);
  return p;
}

// The bottom row runs from the start to a bend up into the goal above; the straight at (2, 1)
// must slide down into the gap at (2, 0). Every other cell holds a blank tile.
Level OneSlideLevel(Level::LevelMode mode) {
  Level level;
  level.mode = mode;
  level.size = 6;
  level.moveBall = mode == Level::LevelMode::Moving;
  std::vector<TileP> maps(36, Cell(Type::Normal));
  maps[0] = Cell(Type::Start, {Path::Right});
  maps[1] = Cell(Type::Normal, {Path::Left, Path::Right});
  maps[2] = Cell(Type::None);
  maps[3] = Cell(Type::Normal, {Path::Left, Path::Right});
  maps[4] = Cell(Type::Normal, {Path::Left, Path::Right});
  maps[5] = Cell(Type::Normal, {Path::Left, Path::Up});
  maps[6 + 2] = Cell(Type::Normal, {Path::Left, Path::Right});
  maps[6 + 5] = Cell(Type::Goal, {Path::Down});
  level.maps = std::move(maps);
  level.targetMove = 1;
  return level;
}

std::filesystem::path TempDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "tarvex-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) std::abort();
  return dir;
}

void BM_SimSolvedLevel6x6(benchmark::State& state) {
  BoardSim::Options options;
  options.levels = {OneSlideLevel(Level::LevelMode::Classic)};
  options.dataDir = TempDir();
  options.script = nlohmann::json::parse(R"([{"slide":[2,1],"dir":"Down"}])");
  for (auto _ : state) {
    auto lines = BoardSim::Run(options);
    benchmark::DoNotOptimize(lines);
  }
  std::filesystem::remove_all(*options.dataDir);
}
BENCHMARK(BM_SimSolvedLevel6x6)->Unit(benchmark::kMillisecond);

void BM_FrameRollingBall6x6(benchmark::State& state) {
  auto dir = TempDir();
  engine::PrefsStore::OpenDefault(dir / "prefs.db");
  Prefs::setCurrentMode("Moving");
  Level level = OneSlideLevel(Level::LevelMode::Moving);
  {
    engine::App app;
    app.SceneRoot().Create<BallProvider>();
    auto* board = app.SceneRoot().Create<Board>(1000.0f);
    BoardSimController controller(*board);
    board->SetListener(&controller);
    board->LoadLevel(level, false);
    board->StartScene();
    board->SkipStartTimer(true);
    for (auto _ : state) {
      app.Step(engine::App::kFrameTime);
      if (controller.RunOver()) {
        // The ball has left the track; put a fresh one on the start tile.
        state.PauseTiming();
        board->ResetLevel(level, false);
        board->SkipStartTimer(true);
        state.ResumeTiming();
      }
    }
  }
  engine::PrefsStore::OpenDefault(std::nullopt);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameRollingBall6x6)->Unit(benchmark::kMicrosecond);

}  // namespace
