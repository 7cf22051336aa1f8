// Search speed of the solver in expanded states per second (goal: 5 million on one core), on
// generated boards too deep to finish, so every run spends its whole state budget. Each run
// solves eight boards of a kind, since one board can be far from typical: moving boards from
// the same settings have anywhere from 4 to 19 free cells, and each free cell adds children to
// every expansion.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/level/LevelData.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"
#include "generator/Solver.h"

namespace {

using namespace tarvex;
using namespace tarvex::LevelGenerate;

constexpr int kBoards = 8;

Level MakeLevel(int size, Level::LevelMode mode, float emptyRate, int board) {
  auto shuffle = std::make_shared<engine::Random::Generator>(1234 + board);
  GenerateSettings settings;
  settings.SetLevelMode(mode);
  settings.SetSize({size, size});
  settings.SetMoveCount(400);
  settings.SetEmptyRate(emptyRate);
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  settings.SetRandom(std::make_shared<engine::Random::Generator>(77 + board));
  settings.SetShuffleSource([shuffle] { return shuffle->NextU64(); });
  Level level;
  LevelData::ToLevel(Generator(settings).Generate(), level);
  return level;
}

void BM_Solve(benchmark::State& state) {
  std::vector<Level> levels;
  for (int board = 0; board < kBoards; ++board) {
    levels.push_back(MakeLevel(static_cast<int>(state.range(0)),
                               static_cast<Level::LevelMode>(state.range(1)),
                               static_cast<float>(state.range(2)) / 100.0f, board));
  }
  SolveOptions options;
  options.maxStates = 1'000'000;
  options.maxSeconds = 60;
  options.guidedFallback = false;  // only the exact search is measured
  std::size_t expanded = 0;
  for (auto _ : state) {
    for (const Level& level : levels) {
      SolveResult result = Solver::Solve(level, options);
      expanded += result.states;
      benchmark::DoNotOptimize(result);
    }
  }
  state.counters["states/s"] =
      benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
}
// size, mode, empty share in percent
BENCHMARK(BM_Solve)
    ->Args({6, static_cast<int>(Level::LevelMode::Classic), 10})
    ->Args({6, static_cast<int>(Level::LevelMode::Rotation), 10})
    ->Args({6, static_cast<int>(Level::LevelMode::Moving), 10})
    ->Args({5, static_cast<int>(Level::LevelMode::Classic), 20})
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
