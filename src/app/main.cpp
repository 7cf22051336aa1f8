#include <algorithm>
#include <iostream>

#include "app/CommandRegistry.h"
#include "engine/base/GameContext.h"

#ifdef TARVEX_GAME_EXECUTABLE
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#endif

namespace tarvex::app {
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace tarvex::app

#ifdef TARVEX_GAME_EXECUTABLE
namespace {

// The commands that need SDL live in the game executable; they are listed here too, so --help
// names them, and main hands them over before parsing.
struct GameCommand {
  const char* name;
  const char* description;
};
constexpr GameCommand kGameCommands[] = {
    {"play", "Start the game (the default command; `play --help` lists its options)"},
    {"edit", "The level editor: build, generate, solve and save levels (`edit --help`)"},
};

bool IsGameCommand(const char* name) {
  for (const auto& command : kGameCommands)
    if (std::strcmp(name, command.name) == 0) return true;
  return false;
}

// The game is the executable beside this one, with the same arguments; this process becomes it
// (the same process, so its start-up clock and signals carry over). Returns only on failure.
int RunInGame(int argc, char** argv) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv[0];
  const std::string game = (self.parent_path() / TARVEX_GAME_EXECUTABLE).string();
  // The name the user typed stays argv[0], so messages and usage lines name it.
  std::vector<char*> args(argv, argv + argc);
  if (argc == 1) args.push_back(const_cast<char*>("play"));
  args.push_back(nullptr);
  execv(game.c_str(), args.data());
  std::cerr << "tarvex " << args[1] << ": cannot start the game " << game << ": "
            << std::strerror(errno) << "\n";
  return 2;
}

tarvex::app::CommandRegistrar gameCommands("game commands", [](CLI::App& parent, int&) {
  for (const auto& command : kGameCommands)
    parent.add_subcommand(command.name, command.description)->allow_extras();
});

}  // namespace
#endif

int main(int argc, char** argv) {
  using namespace tarvex::app;
  // The run's game: its state goes at the end of main, before the process's own statics.
  tarvex::engine::GameContext game;
  tarvex::engine::GameContext::Scope playing(game);
#ifdef TARVEX_GAME_EXECUTABLE
  if (argc == 1 || IsGameCommand(argv[1])) return RunInGame(argc, argv);
#endif
  CLI::App cli{"Tarvex Ball: slide the tiles, join the track, roll the ball home."};
  cli.require_subcommand(0, 1);
  int exitCode = 0;
  auto& commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  for (auto& command : commands) command.install(cli, exitCode);
  try {
    // With no subcommand the game starts, as if `play` had been given.
    if (argc == 1) {
      const char* playArgs[] = {argv[0], "play"};
      cli.parse(2, const_cast<char**>(playArgs));
    } else {
      cli.parse(argc, argv);
    }
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  return exitCode;
}
