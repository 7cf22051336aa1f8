// Generation speed: 6 x 6 boards with a 200-step scramble (goal: 5,000 levels a second).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Random.h"
#include "generator/Generator.h"

namespace {

using namespace tarvex;
using namespace tarvex::LevelGenerate;

void BM_Generate6x6(benchmark::State& state) {
  const auto mode = static_cast<Level::LevelMode>(state.range(0));
  auto shuffle = std::make_shared<engine::Random::Generator>(99);
  auto random = std::make_shared<engine::Random::Generator>(7);
  std::int64_t targets = 0;
  for (auto _ : state) {
    GenerateSettings settings;
    settings.SetLevelMode(mode);
    settings.SetSize({6, 6});
    settings.SetMoveCount(200);
    settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
    settings.SetRandom(random);
    settings.SetShuffleSource([shuffle] { return shuffle->NextU64(); });
    Generator generator(settings);
    LevelData level = generator.Generate();
    targets += level.targetMove;
    benchmark::DoNotOptimize(level);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["targetMove"] =
      benchmark::Counter(static_cast<double>(targets) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Generate6x6)
    ->Arg(static_cast<int>(tarvex::Level::LevelMode::Classic))
    ->Arg(static_cast<int>(tarvex::Level::LevelMode::Rotation))
    ->Arg(static_cast<int>(tarvex::Level::LevelMode::Moving));

}  // namespace
