// `tarvex gen`: one generated level as LevelData JSON on stdout. With --seed the numeric draws and
// the shuffles both come from that seed, so the same command prints the same level.
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "core/level/DataSerialize.h"
#include "engine/base/Random.h"
#include "generator/GenerateSettings.h"
#include "generator/Generator.h"

namespace tarvex::app {
namespace {

using LevelGenerate::Direction;
using LevelGenerate::GenerateSettings;

// Holds the parse targets of the `gen` options. The parser writes a field only when its option is
// given, so these initial values are what a bare `gen` generates from.
struct GenArgs {
  Level::LevelMode mode = Level::LevelMode::Classic;
  // One entry means a square board, two mean rows and columns. Run reads `size[0]` without a test,
  // so the vector must never be empty; `expected(1, 2)` on the option keeps it that way.
  std::vector<int> size{4};
  int starCount = 3;
  int moveCount = 1;
  float emptyRate = 0.1f;
  float fixRate = 0.2f;
  float nonePathRate = 0.5f;
  int rotateCount = 1;
  float rotateProbability = 0.7f;
  float rotateInPathProbability = 1.0f;
  std::vector<Direction> directions{Direction::Left, Direction::Right, Direction::Up,
                                    Direction::Down};
  // 0 is a valid seed, so this field can't tell whether --seed was given; Run gets that as
  // `seeded`.
  std::uint64_t seed = 0;
};

// The transformer swaps a typed name for its enum value, ignoring case. Both maps stand above
// `registrar` because globals of one source file are constructed in order, so they exist before
// its constructor runs.
const std::map<std::string, Level::LevelMode> kModes = {
    {"Classic", Level::LevelMode::Classic},   {"Star", Level::LevelMode::Star},
    {"Rotation", Level::LevelMode::Rotation}, {"Moving", Level::LevelMode::Moving},
    {"Daily", Level::LevelMode::Daily},       {"Challenge", Level::LevelMode::Challenge}};

const std::map<std::string, Direction> kDirections = {{"Left", Direction::Left},
                                                      {"Right", Direction::Right},
                                                      {"Up", Direction::Up},
                                                      {"Down", Direction::Down}};

int Run(const GenArgs& args, bool seeded) {
  GenerateSettings settings;
  settings.SetLevelMode(args.mode);
  // `--size 5` gives 5 by 5, `--size 4 6` gives 4 rows and 6 columns.
  settings.SetSize({args.size[0], args.size.size() > 1 ? args.size[1] : args.size[0]});
  settings.SetStarCount(args.starCount);
  settings.SetMoveCount(args.moveCount);
  settings.SetEmptyRate(args.emptyRate);
  settings.SetFixRate(args.fixRate);
  settings.SetNonePathRate(args.nonePathRate);
  settings.SetRotateCount(args.rotateCount);
  settings.SetRotateProbability(args.rotateProbability);
  settings.SetRotateInPathProbability(args.rotateInPathProbability);
  settings.SetDirections({args.directions.begin(), args.directions.end()});
  // Without --seed each run draws a fresh number. It is not printed, so such a level can't be
  // asked for again.
  const std::uint64_t seed = seeded ? args.seed : std::random_device{}();
  // XOR with a nonzero constant never returns its input, so the two generators are never seeded
  // alike, not even for seed 0.
  settings.SetRandom(std::make_shared<engine::Random::Generator>(seed));
  // The shuffles get a stream of their own, derived from the same seed.
  settings.SetShuffleStream(
      std::make_shared<engine::Random::Generator>(seed ^ 0x9E3779B97F4A7C15ull));
  // Generation finishes before the first character is printed, so a refused setting leaves stdout
  // empty and gives exit code 2.
  try {
    LevelGenerate::Generator generator(settings);
    std::cout << DataSerialize::Serialize(generator.Generate()) << "\n";
    return 0;
  } catch (const std::invalid_argument& e) {
    std::cerr << "tarvex gen: " << e.what() << "\n";
    return 2;
  }
}

// The options keep references into `args`, and parsing happens after this lambda has returned. The
// callback's copy of the shared pointer keeps the fields alive until then.
CommandRegistrar registrar("gen", [](CLI::App& parent, int& exitCode) {
  auto args = std::make_shared<GenArgs>();
  auto* cmd = parent.add_subcommand("gen", "Generate a random solvable level and print its JSON");
  cmd->add_option("--mode", args->mode,
                  "Level mode: Classic, Star, Rotation, Moving, Daily, Challenge")
      ->transform(CLI::CheckedTransformer(kModes, CLI::ignore_case));
  cmd->add_option("--size", args->size, "Board edge, or rows and columns (4 to 6)")->expected(1, 2);
  cmd->add_option("--star-count", args->starCount, "Star tiles wanted (3 to 100)");
  cmd->add_option("--move-count", args->moveCount, "Scramble steps, turns and slides (0 to 10000)");
  cmd->add_option("--empty-rate", args->emptyRate, "Share of the board left empty (0 to 1)");
  cmd->add_option("--fix-rate", args->fixRate, "Share of the placed tiles that are fixed (0 to 1)");
  cmd->add_option("--none-path-rate", args->nonePathRate,
                  "Share of the placed tiles without track");
  cmd->add_option("--rotate-count", args->rotateCount, "Turnable tiles to choose");
  cmd->add_option("--rotate-probability", args->rotateProbability,
                  "Chance that each turnable tile is turned in the scramble");
  cmd->add_option("--rotate-in-path-probability", args->rotateInPathProbability,
                  "Chance that a turnable tile is chosen on the track");
  // A given list such as `left,up` is split at the commas, each name is transformed, and the
  // result replaces the four defaults.
  cmd->add_option("--directions", args->directions, "Directions the track may take")
      ->transform(CLI::CheckedTransformer(kDirections, CLI::ignore_case))
      ->delimiter(',');
  auto* seed = cmd->add_option("--seed", args->seed, "Seed for a repeatable level");
  // `count()` is how often the option was given, so `--seed 0` still counts as seeded.
  cmd->callback([args, seed, &exitCode] { exitCode = Run(*args, seed->count() > 0); });
});

}  // namespace
}  // namespace tarvex::app
