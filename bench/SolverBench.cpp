// Search speed of the solver in expanded states per second (goal: 5 million on one core), on
// generated boards too deep to finish, so every run spends its whole state budget.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/level/LevelData.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"
#include "generator/Solver.h"

namespace {

using namespace tarvex;
using namespace tarvex::LevelGenerate;

Level MakeLevel(int size, Level::LevelMode mode, float emptyRate) {
  auto shuffle = std::make_shared<engine::Random::Generator>(1234);
  GenerateSettings settings;
  settings.SetLevelMode(mode);
  settings.SetSize({size, size});
  settings.SetMoveCount(400);
  settings.SetEmptyRate(emptyRate);
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  settings.SetRandom(std::make_shared<engine::Random::Generator>(77));
  settings.SetShuffleSource([shuffle] { return shuffle->NextU64(); });
  Level level;
  LevelData::ToLevel(Generator(settings).Generate(), level);
  return level;
}

void BM_Solve(benchmark::State& state) {
  const Level level =
      MakeLevel(static_cast<int>(state.range(0)), static_cast<Level::LevelMode>(state.range(1)),
                static_cast<float>(state.range(2)) / 100.0f);
  SolveOptions options;
  options.maxStates = 1'000'000;
  options.maxSeconds = 60;
  options.guidedFallback = false;  // only the exact search is measured
  std::size_t expanded = 0;
  for (auto _ : state) {
    SolveResult result = Solver::Solve(level, options);
    expanded += result.states;
    benchmark::DoNotOptimize(result);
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
    ->Unit(benchmark::kMillisecond);

}  // namespace
