// `tarvex prefs dump`: the saved preferences of a data dir as one JSON object, encrypted values
// decoded. Reads only; nothing is written back.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandRegistry.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/ConfigController.h"
#include "persistence/PrefsDump.h"

namespace tarvex::app {
namespace {

struct PrefsArgs {
  std::string dataDir;
  std::string content;
};

// Takes the two flags because an option that was left out and one given as an empty string look
// the same in args. Every handled failure returns 2 with a message on stderr; success returns 0
// with the JSON line on stdout.
int RunDump(const PrefsArgs& args, bool hasDataDir, bool hasContent) {
  engine::Log::SetQuiet(true);
  std::optional<std::filesystem::path> dataDir;
  if (hasDataDir) dataDir = args.dataDir;
  engine::DataDir::SetOverride(dataDir);
  std::filesystem::path file = engine::DataDir::Resolve() / "prefs.db";
  // Checked before the content is loaded, so a data directory without a store is reported as that
  // and not as a content problem.
  if (!std::filesystem::exists(file)) {
    std::cerr << "tarvex prefs dump: no saved preferences at " << file << "\n";
    return 2;
  }
  std::optional<std::filesystem::path> content;
  if (hasContent) content = args.content;
  // The error_code overload gives an empty path instead of throwing when the link cannot be read.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!engine::Resources::Init(content, exe, TARVEX_CONTENT_DIR)) {
    std::cerr << "tarvex prefs dump: no content folder found; pass --content DIR\n";
    return 2;
  }
  // Stored values are encrypted with salts from the shipped settings, so these must be loaded
  // before the dump can decode anything.
  auto settings = engine::Resources::LoadText(ConfigController::kSettingsResource);
  if (!settings || !CPlayerPrefs::LoadSettings(*settings)) {
    std::cerr << "tarvex prefs dump: cannot read " << ConfigController::kSettingsResource << "\n";
    return 2;
  }
  try {
    // The dump becomes one complete string before it is streamed, so an exception on the way
    // leaves no partial JSON on stdout.
    engine::PrefsStore store(file, engine::PrefsStore::Access::ReadOnly);
    std::cout << PrefsDump::Dump(store).dump() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "tarvex prefs dump: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

CommandRegistrar registrar("prefs", [](CLI::App& parent, int& exitCode) {
  // The callback runs during parsing, after this lambda has returned. The shared pointer it
  // captures keeps alive the strings that the options write into.
  auto args = std::make_shared<PrefsArgs>();
  auto* prefs = parent.add_subcommand("prefs", "Look at the saved preferences");
  RequireOneSubcommand(prefs);
  auto* dump = prefs->add_subcommand("dump", "Print every stored key as JSON, decoded");
  auto* dataDir = dump->add_option("--data-dir", args->dataDir, "The data directory to read");
  auto* content = dump->add_option("--content", args->content, "The content folder");
  dump->callback([args, dataDir, content, &exitCode] {
    try {
      exitCode = RunDump(*args, dataDir->count() > 0, content->count() > 0);
    } catch (const std::exception& e) {
      std::cerr << "tarvex prefs dump: " << e.what() << "\n";
      exitCode = 2;
    }
  });
});

}  // namespace
}  // namespace tarvex::app
