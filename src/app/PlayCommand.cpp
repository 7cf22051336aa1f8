/*
 * Adds the `play` subcommand, which turns the command line into a PlayOptions and hands it to
 * RunPlay. The parser fills a PlayArgs; the callback then copies over the values that were given
 * and checks those that need more than the parser's own tests. A refused value prints a message to
 * stderr, sets exit code 2 and returns before RunPlay is reached.
 */
#include <iostream>

#include "app/CommandRegistry.h"
#include "app/PlaySession.h"
#include "core/BoardSim.h"
#include "localization/LocalizationController.h"
#include "services/ads/AdSettings.h"
#include "services/device/SystemLanguageExtension.h"

namespace tarvex::app {
namespace {

// The fields beside `options` are a staging area: each is copied into it only if its option was
// given, so otherwise the defaults of PlayOptions stay in force.
struct PlayArgs {
  PlayOptions options;
  std::string window;
  std::string dataDir, content, script, events, level, ads, language;
  unsigned long long seed = 0;
  float seconds = 0;
};

CommandRegistrar registrar("play", [](CLI::App& parent, int& exitCode) {
  auto args = std::make_shared<PlayArgs>();
  auto* cmd = parent.add_subcommand("play", "Start the game (the default command)");
  cmd->add_flag("--headless", args->options.headless,
                "Run without a display or sound device, on a virtual clock");
  // The limit is checked while parsing, so a refused duration never reaches the callback.
  auto* seconds =
      cmd->add_option("--seconds", args->seconds, "Stop after this many seconds of game time")
          ->check(Seconds(BoardSim::kMaxWaitSeconds));
  cmd->add_option("--screenshot", args->options.screenshot, "Write a PNG of the last frame");
  auto* dataDir =
      cmd->add_option("--data-dir", args->dataDir, "Where saves live (default: XDG data dir)");
  auto* content = cmd->add_option("--content", args->content, "The content folder to play from");
  auto* seed = cmd->add_option("--seed", args->seed, "Seed for every random draw of the run");
  auto* script =
      cmd->add_option("--script", args->script, "Play the steps of a JSON script, then quit");
  auto* events =
      cmd->add_option("--events", args->events, "Write what happens as JSON lines to FILE");
  auto* level = cmd->add_option("--level", args->level, "Open the game screen on this level file");
  cmd->add_option("--window", args->window, "Window size in pixels, WxH (default 540x960)");
  auto* ads = cmd->add_option("--ads", args->ads,
                              "How the test ad network behaves: fill=SHARE,delay=S,interstitial=S,"
                              "video=S (default: Config/settings.json)");
  auto* language = cmd->add_option(
      "--language", args->language,
      "Play in this language (English, French, ..., Arabic, Thai, Japanese, ChineseSimplified); "
      "kept as the player's choice");
  cmd->add_flag("--test-mode", args->options.testMode,
                "Show the developer overlays (log, frame rate, test commands) on the home screen");
  // The option pointers are captured by value; the subcommand owns the options, so they last as
  // long as this callback.
  cmd->callback([args, seconds, dataDir, content, seed, script, events, level, ads, language,
                 &exitCode] {
    PlayOptions& o = args->options;
    // `*seconds` asks whether the option was given, not what its number is, so a given 0 is copied
    // too. The tests below work the same way.
    if (*seconds) o.seconds = args->seconds;
    if (*dataDir) o.dataDir = args->dataDir;
    if (*content) o.content = args->content;
    if (*seed) o.seed = args->seed;
    if (*script) o.script = args->script;
    if (*events) o.events = args->events;
    if (*level) o.level = args->level;
    if (*ads) {
      // `check` is a scratch object, parsed into only to find errors before the game starts. The
      // text itself is what goes on to the run.
      AdSettings check;
      std::string error;
      if (!AdSettings::ApplyOverride(args->ads, check, error)) {
        std::cerr << "tarvex play: --ads: " << error << "\n";
        exitCode = 2;
        return;
      }
      o.ads = args->ads;
    }
    if (*language) {
      SystemLanguageEx parsed;
      // The name Unknown is refused even if it parses, since it is no language to play in.
      if (!SystemLanguageExtension::TryParse(args->language, parsed) ||
          parsed == SystemLanguageEx::Unknown) {
        std::cerr << "tarvex play: --language: '" << args->language
                  << "' is not a language name; the game speaks";
        for (const LanguageInfo& info : LocalizationController::languageInfos())
          std::cerr << " " << SystemLanguageExtension::Name(info.language);
        std::cerr << "\n";
        exitCode = 2;
        return;
      }
      o.language = parsed;
    }
    // An empty string stands for "not given" and leaves the default width and height alone.
    if (!args->window.empty() && !ParseWindowSize(args->window, o.windowWidth, o.windowHeight)) {
      std::cerr << "tarvex play: --window wants WxH, for example 540x960, not '" << args->window
                << "'\n";
      exitCode = 2;
      return;
    }
    // A headless run has no window to close, so something must end it: `--headless --script
    // f.json` passes, `--headless` alone stops here.
    if (o.headless && !o.seconds && !o.script) {
      std::cerr << "tarvex play: --headless needs --seconds S or --script FILE (how long to run)\n";
      exitCode = 2;
      return;
    }
    // On Linux this path is a link to the running executable.
    exitCode = RunPlay(o, "/proc/self/exe");
  });
});

}  // namespace
}  // namespace tarvex::app
