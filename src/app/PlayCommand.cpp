#include <iostream>

#include "app/CommandRegistry.h"
#include "app/PlaySession.h"

namespace tarvex::app {
namespace {

struct PlayArgs {
  PlayOptions options;
  std::string window;
  std::string dataDir, content;
  unsigned long long seed = 0;
  float seconds = 0;
};

CommandRegistrar registrar("play", [](CLI::App& parent, int& exitCode) {
  auto args = std::make_shared<PlayArgs>();
  auto* cmd = parent.add_subcommand("play", "Start the game (the default command)");
  cmd->add_flag("--headless", args->options.headless,
                "Run without a display or sound device, on a virtual clock");
  auto* seconds = cmd->add_option("--seconds", args->seconds, "Stop after this many seconds of game time")
                      ->check(CLI::PositiveNumber);
  cmd->add_option("--screenshot", args->options.screenshot, "Write a PNG of the last frame");
  auto* dataDir = cmd->add_option("--data-dir", args->dataDir, "Where saves live (default: XDG data dir)");
  auto* content = cmd->add_option("--content", args->content, "The content folder to play from");
  auto* seed = cmd->add_option("--seed", args->seed, "Seed for every random draw of the run");
  cmd->add_option("--window", args->window, "Window size in pixels, WxH (default 540x960)");
  cmd->callback([args, seconds, dataDir, content, seed, &exitCode] {
    PlayOptions& o = args->options;
    if (*seconds) o.seconds = args->seconds;
    if (*dataDir) o.dataDir = args->dataDir;
    if (*content) o.content = args->content;
    if (*seed) o.seed = args->seed;
    if (!args->window.empty() && !ParseWindowSize(args->window, o.windowWidth, o.windowHeight)) {
      std::cerr << "tarvex play: --window wants WxH, for example 540x960, not '" << args->window
                << "'\n";
      exitCode = 2;
      return;
    }
    if (o.headless && !o.seconds) {
      std::cerr << "tarvex play: --headless needs --seconds S (how long to run)\n";
      exitCode = 2;
      return;
    }
    exitCode = RunPlay(o, "/proc/self/exe");
  });
});

}  // namespace
}  // namespace tarvex::app
