// Generation speed: 6 x 6 boards with a 200-step scramble (goal: 5,000 levels a second), and
// the cost of writing one as JSON, as `tarvex gen` prints it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/level/DataSerialize.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"

namespace {

using namespace tarvex;
using namespace tarvex::LevelGenerate;

LevelData Generate6x6(Level::LevelMode mode,
                      const std::shared_ptr<engine::Random::Generator>& random,
                      const std::shared_ptr<engine::Random::Generator>& shuffle) {
  GenerateSettings settings;
  settings.SetLevelMode(mode);
  settings.SetSize({6, 6});
  settings.SetMoveCount(200);
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  settings.SetRandom(random);
  settings.SetShuffleStream(shuffle);
  return Generator(settings).Generate();
}

void BM_Generate6x6(benchmark::State& state) {
  const auto mode = static_cast<Level::LevelMode>(state.range(0));
  auto shuffle = std::make_shared<engine::Random::Generator>(99);
  auto random = std::make_shared<engine::Random::Generator>(7);
  std::int64_t targets = 0;
  for (auto _ : state) {
    LevelData level = Generate6x6(mode, random, shuffle);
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

// One generated 6 x 6 level to text, as `tarvex gen` writes it.
void BM_Serialize6x6(benchmark::State& state) {
  const LevelData level =
      Generate6x6(Level::LevelMode::Classic, std::make_shared<engine::Random::Generator>(7),
                  std::make_shared<engine::Random::Generator>(99));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = DataSerialize::Serialize(level);
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Serialize6x6);

}  // namespace
