#include <algorithm>
#include <iostream>

#include "app/CommandRegistry.h"

namespace tarvex::app {
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace tarvex::app

int main(int argc, char** argv) {
  using namespace tarvex::app;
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
