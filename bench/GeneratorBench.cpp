// Generation speed: 6 x 6 boards with a 200-step scramble (goal: 5,000 levels a second), and
// the cost of writing one as JSON, as `tarvex gen` prints it.
//
// Beside each run goes a floor: drawing the shuffle words the same levels use, and nothing else.
// Every word must be drawn, as the seeded levels stay the same, so no generator of these levels
// can be faster; the `of_floor` counter is the floor's time as a share of the generator's,
// measured in the same moment, so it holds up when other work shares the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/level/DataSerialize.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"

namespace {

using namespace tarvex;
using namespace tarvex::LevelGenerate;

GenerateSettings Settings6x6(Level::LevelMode mode,
                             const std::shared_ptr<engine::Random::Generator>& random) {
  GenerateSettings settings;
  settings.SetLevelMode(mode);
  settings.SetSize({6, 6});
  settings.SetMoveCount(200);
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  settings.SetRandom(random);
  return settings;
}

LevelData Generate6x6(Level::LevelMode mode,
                      const std::shared_ptr<engine::Random::Generator>& random,
                      const std::shared_ptr<engine::Random::Generator>& shuffle) {
  GenerateSettings settings = Settings6x6(mode, random);
  settings.SetShuffleStream(shuffle);
  return Generator(settings).Generate();
}

// Shuffle words a level of the benchmark's sequence draws, on average over its first levels.
std::size_t WordsPerLevel(Level::LevelMode mode) {
  constexpr int kLevels = 64;
  auto shuffle = std::make_shared<engine::Random::Generator>(99);
  auto random = std::make_shared<engine::Random::Generator>(7);
  std::size_t words = 0;
  for (int i = 0; i < kLevels; ++i) {
    GenerateSettings settings = Settings6x6(mode, random);
    settings.SetShuffleSource([&words, shuffle] {
      ++words;
      return shuffle->NextU64();
    });
    benchmark::DoNotOptimize(Generator(settings).Generate());
  }
  return words / kLevels;
}

void BM_Generate6x6(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto mode = static_cast<Level::LevelMode>(state.range(0));
  const std::size_t words = WordsPerLevel(mode);
  std::vector<std::uint64_t> floorWords(words);
  engine::Random::Generator floorStream(99);
  auto shuffle = std::make_shared<engine::Random::Generator>(99);
  auto random = std::make_shared<engine::Random::Generator>(7);
  std::int64_t targets = 0;
  double generating = 0, drawing = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    {
      // Made and dropped, as a loop making levels does.
      LevelData level = Generate6x6(mode, random, shuffle);
      targets += level.targetMove;
      benchmark::DoNotOptimize(level);
    }
    const auto generated = Clock::now();
    floorStream.Fill(floorWords.data(), floorWords.size());
    benchmark::DoNotOptimize(floorWords.data());
    benchmark::ClobberMemory();
    drawing += std::chrono::duration<double>(Clock::now() - generated).count();
    const double seconds = std::chrono::duration<double>(generated - begin).count();
    state.SetIterationTime(seconds);
    generating += seconds;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["targetMove"] = benchmark::Counter(static_cast<double>(targets) / iterations);
  state.counters["words/level"] = static_cast<double>(words);
  state.counters["floor_us"] = drawing / iterations * 1e6;
  state.counters["of_floor"] = drawing / generating;
}
BENCHMARK(BM_Generate6x6)
    ->Arg(static_cast<int>(tarvex::Level::LevelMode::Classic))
    ->Arg(static_cast<int>(tarvex::Level::LevelMode::Rotation))
    ->Arg(static_cast<int>(tarvex::Level::LevelMode::Moving))
    ->UseManualTime()  // the level alone, not the floor beside it
    ->Unit(benchmark::kMicrosecond);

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
