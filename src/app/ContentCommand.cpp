// `tarvex content build` remakes the shipped level catalogue from a seed; `tarvex content verify`
// checks the one on disk and exits non-zero with one message per failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandRegistry.h"
#include "core/BoardSim.h"
#include "core/level/MoveList.h"
#include "engine/base/Files.h"
#include "engine/base/Resources.h"
#include "generator/content/CatalogueBuilder.h"
#include "generator/content/CataloguePlan.h"
#include "generator/content/CatalogueVerifier.h"
#include "generator/content/SolutionReplay.h"

namespace tarvex::app {
namespace {

namespace fs = std::filesystem;
using LevelGenerate::CatalogueBuilder;
using LevelGenerate::CatalogueEntry;
using LevelGenerate::CataloguePlan;
using LevelGenerate::CatalogueVerifier;

// One object serves both subcommands: the parser fills it, then a callback reads it. Only build
// uses the seed, and only verify uses level and script.
struct ContentArgs {
  std::uint64_t seed = 0;
  std::string only;
  // hardware_concurrency may return 0 when the count is unknown; max then leaves one worker.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string content;
  std::string level;
  std::string script;
};

// The content folder the game itself would use, unless --content names one.
std::optional<fs::path> ContentDir(const std::string& given) {
  // A given path is taken as it stands; whether it exists is not checked here.
  if (!given.empty()) return fs::path(given);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An unreadable link and a failed Init both give nullopt, which CheckTarget turns into the
  // message to the user.
  if (ec || !engine::Resources::Init(std::nullopt, exe, TARVEX_CONTENT_DIR)) return std::nullopt;
  return engine::Resources::ContentRoot();
}

// A bar with the share done and the time left, redrawn in place on stderr.
class Progress {
 public:
  explicit Progress(std::string what) : what_(std::move(what)) {}
  // Without `secondsLeft` the time left follows the share done.
  void operator()(std::size_t done, std::size_t total,
                  std::optional<double> secondsLeft = std::nullopt) {
    // began_ is set when the object is made, so a Progress made well before the work starts would
    // count the idle time too.
    const double elapsed = std::chrono::duration<double>(Clock::now() - began_).count();
    // With a total of 0 the share is 1, which avoids dividing by zero and shows a full bar.
    const double share = total ? static_cast<double>(done) / static_cast<double>(total) : 1;
    constexpr int kWidth = 30;
    // The cast rounds down: 10 of 40 gives 0.25 * 30 = 7.5, so 7 marks, and resize adds 23 dots.
    const int filled = static_cast<int>(share * kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::string eta = "--";
    // elapsed / share is the projected whole time. With 10 of 40 done after 60 seconds that is
    // 240, so 180 are left. Until something is done there is no share to divide by, and the text
    // stays "--".
    if (!secondsLeft && done > 0) secondsLeft = elapsed / share - elapsed;
    if (secondsLeft) {
      // Adding 0.5 before the cast rounds to the nearest second: 89.6 becomes 90, shown as 1m30s.
      const int left = static_cast<int>(*secondsLeft + 0.5);
      eta = std::to_string(left / 60) + "m" + std::to_string(left % 60) + "s";
    }
    // \r goes back to the start of the line without clearing it; the trailing spaces cover what is
    // left of a slightly longer text, as when 10m0s becomes 9m59s.
    std::fprintf(stderr, "\r%s [%s] %zu/%zu %3d%% ETA %s   ", what_.c_str(), bar.c_str(), done,
                 total, static_cast<int>(share * 100), eta.c_str());
    // The line is ended only when all is done, so whoever stops earlier must end it before
    // printing, as the catch in Build does.
    if (done == total) std::fprintf(stderr, "\n");
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::string what_;
  Clock::time_point began_ = Clock::now();
};

// No name means the whole catalogue. A name that yields no entries gives nullopt, so the caller
// reports an unknown set instead of working on nothing.
std::optional<std::vector<CatalogueEntry>> PlanFor(const std::string& only) {
  if (only.empty()) return CataloguePlan::Full();
  std::vector<CatalogueEntry> plan = CataloguePlan::Only(only);
  if (plan.empty()) return std::nullopt;
  return plan;
}

std::string SetList() {
  std::string names;
  for (const std::string& n : CataloguePlan::SetNames()) names += (names.empty() ? "" : ", ") + n;
  return names;
}

// The folder and the plan a command works on; false (after saying why) when either is missing.
template <typename Plan>
bool CheckTarget(const std::optional<fs::path>& dir, const Plan& plan, const std::string& only) {
  // The folder is checked first, so when both are missing only the folder is reported.
  if (!dir) {
    std::cerr << "tarvex content: cannot find the content folder; name it with --content\n";
    return false;
  }
  if (!plan) {
    std::cerr << "tarvex content: unknown set " << only << " (one of " << SetList() << ")\n";
    return false;
  }
  return true;
}

// Returns 2 when the folder or set cannot be found, 1 when building or writing throws, and 0 once
// the levels are written.
int Build(const ContentArgs& args) {
  auto dir = ContentDir(args.content);
  auto plan = PlanFor(args.only);
  if (!CheckTarget(dir, plan, args.only)) return 2;
  try {
    CatalogueBuilder::Options options;
    options.seed = args.seed;
    options.jobs = args.jobs;
    // A build of one set is given the levels EarlierLevels finds in the folder for that set. They
    // are read before Write touches the folder; a full build leaves `taken` at its default.
    if (!args.only.empty()) options.taken = CatalogueBuilder::EarlierLevels(*dir, args.only);
    // Shared, so that every copy of the callback draws with the same start time and the object
    // lives as long as the last copy.
    auto progress = std::make_shared<Progress>("building");
    options.progress = [progress](std::size_t d, std::size_t t, std::optional<double> left) {
      (*progress)(d, t, left);
    };
    // The whole plan is built in memory first; if BuildAll throws, Write is never reached and the
    // folder keeps its old catalogue.
    const auto built = CatalogueBuilder::BuildAll(*plan, options);
    CatalogueBuilder::Write(*dir, built, args.seed);
    std::cerr << "wrote " << built.size() << " levels under " << dir->string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "\ntarvex content build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// One level and a move list for it (a record, solve's output or a bare list), checked by the
// board's rules as the catalogue check replays a record's own moves.
int VerifyScript(const ContentArgs& args) {
  // Declared outside the try because the replay needs them. Everything inside it is about reading
  // the two files, so a failure there returns 2, while moves that do not solve the level return 1.
  Level level;
  std::optional<std::vector<AMove>> moves;
  try {
    level = BoardSim::LoadLevelFile(args.level);
    std::optional<std::string> text = engine::Files::ReadText(args.script);
    if (!text) throw std::runtime_error("script " + args.script + ": cannot read");
    // Text that is not JSON throws from parse; JSON of another shape comes back as an empty
    // optional and gets its own message.
    moves = MoveList::Read(nlohmann::json::parse(*text));
    if (!moves) throw std::runtime_error("script " + args.script + ": not a move list");
  } catch (const std::exception& e) {
    std::cerr << "tarvex content verify: " << e.what() << "\n";
    return 2;
  }
  const LevelGenerate::SolutionReplay::Result replay =
      LevelGenerate::SolutionReplay::Play(level, *moves);
  if (!replay.error.empty()) {
    std::cerr << "FAIL " << args.script << ": " << replay.error << "\n";
    return 1;
  }
  std::cerr << "the moves solve " << args.level << " in " << replay.playerMoves << " moves\n";
  return 0;
}

int Verify(const ContentArgs& args) {
  // Either option switches to checking a single level, and both are then required. The content
  // folder, --only and --jobs play no part in that check.
  if (!args.level.empty() || !args.script.empty()) {
    if (args.level.empty() || args.script.empty()) {
      std::cerr << "tarvex content verify: --level and --script go together\n";
      return 2;
    }
    return VerifyScript(args);
  }
  auto dir = ContentDir(args.content);
  auto plan = PlanFor(args.only);
  if (!CheckTarget(dir, plan, args.only)) return 2;
  CatalogueVerifier::Options options;
  options.jobs = args.jobs;
  auto progress = std::make_shared<Progress>("verifying");
  options.progress = [progress](std::size_t d, std::size_t t) { (*progress)(d, t); };
  std::vector<std::string> failures;
  try {
    failures = CatalogueVerifier::Verify(*dir, *plan, options);
  } catch (const std::exception& e) {
    // An exception counts as a failed check and returns 1. The assignment above did not happen
    // then, so this message is the only one in the list.
    failures.push_back(e.what());
  }
  for (const std::string& f : failures) std::cerr << "FAIL " << f << "\n";
  if (!failures.empty()) {
    // The first number counts messages, the second the levels in the plan.
    std::cerr << failures.size() << " failures in " << plan->size() << " levels\n";
    return 1;
  }
  std::cerr << "all " << plan->size() << " levels verified\n";
  return 0;
}

// Being a namespace-scope object, it adds the command to Commands() during static initialisation;
// the lambda runs later, when the parser is put together.
CommandRegistrar registrar("content", [](CLI::App& parent, int& exitCode) {
  // The callbacks run after this lambda has returned, so each holds a share of args. exitCode is
  // held by reference and must outlive the parsing.
  auto args = std::make_shared<ContentArgs>();
  auto* cmd = parent.add_subcommand("content", "Build or verify the shipped level catalogue");
  RequireOneSubcommand(cmd);
  // Both subcommands write to the same fields, which works because RequireOneSubcommand lets at
  // most one of them through.
  auto common = [args](CLI::App* sub) {
    sub->add_option("--only", args->only, "One set: " + SetList());
    sub->add_option("--jobs", args->jobs, "Worker threads")->check(CLI::PositiveNumber);
    sub->add_option("--content", args->content, "The content folder (default: the game's own)");
  };
  auto* build = cmd->add_subcommand("build", "Generate, solve and write the catalogue");
  // Required, so a build never falls back on the default 0 without being told.
  build->add_option("--seed", args->seed, "Catalogue seed")->required();
  common(build);
  build->callback([args, &exitCode] { exitCode = Build(*args); });
  auto* verify = cmd->add_subcommand("verify", "Check the catalogue on disk");
  common(verify);
  verify->add_option("--level", args->level, "Check one level file against --script instead");
  verify->add_option("--script", args->script,
                     "A move list for --level: a level record, solve's output or a list of moves");
  verify->callback([args, &exitCode] { exitCode = Verify(*args); });
});

}  // namespace
}  // namespace tarvex::app
