// Search speed of the solver in expanded states per second (goal: 10 million on one core), on
// generated boards too deep to finish, so every run spends its whole state budget. Each run
// solves eight boards of a kind, since one board can be far from typical: moving boards from
// the same settings have anywhere from 4 to 19 free cells, and each free cell adds children to
// every expansion.
//
// Beside each run goes a floor: the same number of random probes and inserts into a table and a
// node array of the solver's sizes, the memory traffic no search of that size can avoid. The
// `of_floor` counter is the solver's rate as a share of the floor's, measured in the same moment,
// so it holds up when other work shares the machine. Both rates are per second of the thread's
// own CPU time: on a busy machine the wall clock also counts the time other programs held the
// core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "core/level/LevelData.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"
#include "generator/Solver.h"

namespace {

using namespace tarvex;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
using namespace tarvex::LevelGenerate;

constexpr int kBoards = 8;
constexpr std::size_t kStates = 1'000'000;

// The floor loop's table and nodes, as big as the solver's for `kStates` (four-byte slots of a
// node number and hash bits, half full at most; nodes of a three-word key, two boards of bits
// and the links).
class ProbeInsertFloor {
 public:
  ProbeInsertFloor() : table_(kSlots), nodes_(kStates) {}

  // Inserts `kStates` random keys into the emptied table; the inserts per second.
  double Run() {
    const double begin = ThreadSeconds();
    std::fill(table_.begin(), table_.end(), kFree);
    std::uint64_t seed = ++runs_ * 0x9E3779B97F4A7C15ull;
    for (std::uint32_t i = 0; i < kStates; ++i) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t h = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
      h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
      h ^= h >> 31;
      const auto tag = static_cast<std::uint32_t>(h >> (32 - kSlotBits)) & ~kNodeMask;
      for (std::size_t slot = h >> (64 - kSlotBits);; slot = (slot + 1) & (kSlots - 1)) {
        const std::uint32_t known = table_[slot];
        if (known == kFree) {
          table_[slot] = tag | i;
          nodes_[i] = {{h, seed, i}, {h, seed}, i, 0};
          break;
        }
        if ((known & ~kNodeMask) == tag && nodes_[known & kNodeMask].key[0] == h) break;
      }
    }
    benchmark::DoNotOptimize(nodes_.data());
    return static_cast<double>(kStates) / (ThreadSeconds() - begin);
  }

 private:
  static constexpr int kSlotBits = 21;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::uint32_t kNodeMask = (1u << 20) - 1;  // holds every node of `kStates`
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};
  struct Node {
    std::array<std::uint64_t, 3> key;
    std::array<std::uint64_t, 2> facts;
    std::uint32_t parent;
    std::uint32_t links;
  };
  std::vector<std::uint32_t> table_;
  std::vector<Node> nodes_;
  std::uint64_t runs_ = 0;
};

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
  options.maxStates = kStates;
  options.maxSeconds = 60;
  options.guidedFallback = false;  // only the exact search is measured
  // A thread's first searches map their memory; the figures are of searches that reuse it.
  // Each kind warms up on its own: a search of another key width frees the buffers kept.
  static std::int64_t warmed = -1;
  const std::int64_t kind = state.range(0) * 10000 + state.range(1) * 100 + state.range(2);
  for (int pass = 0; warmed != kind && pass < 2; ++pass) {
    for (const Level& level : levels) benchmark::DoNotOptimize(Solver::Solve(level, options));
  }
  warmed = kind;
  static ProbeInsertFloor floor;
  std::size_t expanded = 0;
  double solving = 0;
  double floorRates = 0;
  for (auto _ : state) {
    const double begin = ThreadSeconds();
    for (const Level& level : levels) {
      SolveResult result = Solver::Solve(level, options);
      expanded += result.states;
      benchmark::DoNotOptimize(result);
    }
    solving += ThreadSeconds() - begin;
    state.PauseTiming();
    floorRates += floor.Run();
    state.ResumeTiming();
  }
  const double rate = static_cast<double>(expanded) / solving;
  const double floorRate = floorRates / static_cast<double>(state.iterations());
  state.counters["states/s"] = rate;
  state.counters["floor/s"] = floorRate;
  state.counters["of_floor"] = rate / floorRate;
}
// size, mode, empty share in percent
BENCHMARK(BM_Solve)
    ->Args({6, static_cast<int>(Level::LevelMode::Classic), 10})
    ->Args({6, static_cast<int>(Level::LevelMode::Rotation), 10})
    ->Args({6, static_cast<int>(Level::LevelMode::Moving), 10})
    ->Args({5, static_cast<int>(Level::LevelMode::Classic), 20})
    ->Unit(benchmark::kMillisecond);

}  // namespace
