// `tarvex solve FILE`: the shortest solution of a level file as one JSON line. "optimal" means
// the answer is proven: the solution is shortest, or no solution exists.
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/CommandRegistry.h"
#include "core/level/DataSerialize.h"
#include "core/level/LevelData.h"
#include "engine/base/Files.h"
#include "generator/Solver.h"

namespace tarvex::app {
namespace {

struct SolveArgs {
  std::string file;
  double maxSeconds = 10.0;
  // Taken from the solver's own defaults, so the command follows when that limit changes.
  std::size_t maxStates = LevelGenerate::SolveOptions{}.maxStates;
  int movesPerBallStep = 0;
};

// Returns 2 when the file cannot be read, is not a level record or is refused by the solver. A
// level without a solution is still an answer: it is printed and returns 0.
int Run(const SolveArgs& args) {
  std::optional<std::string> text = engine::Files::ReadText(args.file);
  if (!text) {
    std::cerr << "tarvex solve: cannot read " << args.file << "\n";
    return 2;
  }
  Level level;
  try {
    // Parsing and conversion share one try block, so a failure in either is reported as a file
    // that is not a level record.
    LevelData::ToLevel(DataSerialize::Deserialize<LevelData>(*text, true), level);
  } catch (const std::exception& e) {
    std::cerr << "tarvex solve: " << args.file << " is not a level record: " << e.what() << "\n";
    return 2;
  }
  LevelGenerate::SolveOptions options;
  options.maxSeconds = args.maxSeconds;
  options.maxStates = args.maxStates;
  options.maxMovesPerBallStep = args.movesPerBallStep;
  LevelGenerate::SolveResult result;
  try {
    result = LevelGenerate::Solver::Solve(level, options);
  } catch (const std::invalid_argument& e) {
    std::cerr << "tarvex solve: " << args.file << ": " << e.what() << "\n";
    return 2;
  }
  DataSerialize::Json out;
  // Read these two together: not solvable but optimal means it is proven that no solution exists,
  // while false for both means the search ended without an answer.
  out["solvable"] = result.solvable;
  out["optimal"] = result.optimal;
  out["moves"] = result.moves;
  // Serialize returns text, so it is parsed again to nest the solution as JSON; assigning the text
  // directly would print it as one quoted string.
  out["solution"] = DataSerialize::Json::parse(DataSerialize::Serialize(result.solution));
  out["states"] = result.states;
  out["seconds"] = result.seconds;
  std::cout << out.dump() << "\n";
  return 0;
}

CommandRegistrar registrar("solve", [](CLI::App& parent, int& exitCode) {
  auto args = std::make_shared<SolveArgs>();
  auto* cmd = parent.add_subcommand("solve", "Find a shortest solution of a level file");
  cmd->add_option("file", args->file, "The level record (JSON)")->required();
  cmd->add_option("--max-seconds", args->maxSeconds, "Give up after this long")
      ->check(Seconds(1e7));
  // Zero is refused here but allowed for the moves per ball step, where it means no limit. A
  // refused value raises a parse error, so Run is not called and main returns 2.
  cmd->add_option("--max-states", args->maxStates, "Give up after storing this many states")
      ->check(CLI::PositiveNumber);
  cmd->add_option("--moves-per-ball-step", args->movesPerBallStep,
                  "Moving levels: at most this many moves before each ball step (0: any)")
      ->check(CLI::NonNegativeNumber);
  // Capturing args by value keeps the parsed values alive until parsing calls this; exitCode
  // refers to the variable that main returns.
  cmd->callback([args, &exitCode] { exitCode = Run(*args); });
});

}  // namespace
}  // namespace tarvex::app
