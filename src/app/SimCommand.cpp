// `tarvex sim`: plays level records headless through the real board and prints one JSON line
// per script step, then a final line.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "core/BoardSim.h"

namespace tarvex::app {
namespace {

struct SimArgs {
  std::vector<std::string> levels;
  std::string mode;
  bool guide = false;
  std::string dataDir;
  std::string script;
};

CommandRegistrar registrar("sim", [](CLI::App& parent, int& exitCode) {
  // Shared with the callback, which runs during parsing, after this lambda has returned.
  auto args = std::make_shared<SimArgs>();
  auto* cmd = parent.add_subcommand("sim", "Play level records headless through a script of moves");
  cmd->add_option("--level", args->levels, "A level file; several make one challenge run")
      ->required();
  // The option handle is kept so the callback can tell whether the user gave a mode at all.
  auto* mode =
      cmd->add_option("--mode", args->mode, "The player's current mode (default: the level's)");
  cmd->add_flag("--guide", args->guide, "Play guided: only the level's solution moves are allowed");
  auto* dataDir = cmd->add_option("--data-dir", args->dataDir,
                                  "Where progress is stored (default: a temporary dir)");
  cmd->add_option("--script", args->script, "The JSON script of steps")->required();
  cmd->callback([args, mode, dataDir, &exitCode] {
    try {
      BoardSim::Options options;
      // Levels are added in command-line order. They and the script are all loaded before the run
      // starts, so an unreadable input ends the command before any result line is printed.
      for (const std::string& file : args->levels) {
        options.levels.push_back(BoardSim::LoadLevelFile(file));
      }
      options.script = BoardSim::LoadScriptFile(args->script);
      // Mode and data directory are set only when given; otherwise the fields of Options keep
      // their defaults, which stand for the level's own mode and a temporary directory.
      if (mode->count() > 0) options.mode = args->mode;
      if (dataDir->count() > 0) options.dataDir = args->dataDir;
      options.guide = args->guide;
      for (const std::string& line : BoardSim::Run(options)) std::cout << line << '\n';
      std::cout.flush();
      exitCode = 0;
    } catch (const BoardSim::InputError& e) {
      std::cerr << "tarvex sim: " << e.what() << '\n';
      exitCode = 2;
    }
  });
});

}  // namespace
}  // namespace tarvex::app
