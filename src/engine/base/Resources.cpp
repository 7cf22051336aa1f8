/*
 * Finds the folder of shipped content and turns relative resource paths into files beneath it.
 * Init or SetContentRoot must run first, because Resolve refuses every path while the root is
 * empty. Lookups, listings and loads all pass through Resolve, so its checks apply to each of
 * them. The root belongs to the current game context, and background loads run in the context that
 * queued them.
 */
#include "engine/base/Resources.h"

#include <algorithm>
#include <mutex>

#include "engine/base/Files.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/Tasks.h"

namespace tarvex::engine {

namespace {

struct ResourcesState {
  // Written at start-up before any worker reads; the mutex covers later changes in tests.
  std::mutex mutex;
  std::filesystem::path root;
};

ResourcesState& State() { return engine::GameContext::Current().Get<ResourcesState>(); }

}  // namespace

bool Resources::Init(const std::optional<std::filesystem::path>& overrideRoot,
                     const std::filesystem::path& executable,
                     const std::filesystem::path& buildContentDir) {
  std::error_code ec;
  if (overrideRoot) {
    // A given folder needs no settings file, and a missing one fails at once without trying the
    // other places.
    if (!std::filesystem::is_directory(*overrideRoot, ec)) {
      Log::Error("Content folder {} does not exist", overrideRoot->string());
      return false;
    }
    SetContentRoot(*overrideRoot);
    return true;
  }
  // A folder only counts as the game's content when it carries the settings file, so an
  // unrelated folder named "content" beside the executable is never taken for it.
  auto isContent = [&ec](const std::filesystem::path& candidate) {
    return std::filesystem::is_regular_file(candidate / "Config" / "settings.json", ec);
  };
  auto dir = std::filesystem::absolute(executable, ec).parent_path();
  // For /a/b/c/game this tries /a/b/c/content, /a/b/content and /a/content, nearest first.
  for (int up = 0; up <= 2 && !dir.empty(); ++up) {
    if (isContent(dir / "content")) {
      SetContentRoot(dir / "content");
      return true;
    }
    // The filesystem root is its own parent, so climbing further would only repeat it.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  if (!buildContentDir.empty() && isContent(buildContentDir)) {
    SetContentRoot(buildContentDir);
    return true;
  }
  Log::Error("No content folder found near {}; pass --content DIR", executable.string());
  return false;
}

void Resources::SetContentRoot(std::filesystem::path root) {
  std::lock_guard lock(State().mutex);
  State().root = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() {
  std::lock_guard lock(State().mutex);
  return State().root;
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path) {
  std::filesystem::path relative(path);
  // Joining an absolute path with / would discard the content root, hence the check before the
  // join.
  if (path.empty() || relative.is_absolute() || relative.has_root_name() ||
      relative.has_root_directory()) {
    Log::Error("Resource path refused (must be relative): \"{}\"", path);
    return std::nullopt;
  }
  for (const auto& part : relative) {
    // Whole parts are compared, so "a..b" passes while "x/../y" is refused even though it stays
    // inside.
    if (part == "..") {
      Log::Error("Resource path refused (\"..\" not allowed): \"{}\"", path);
      return std::nullopt;
    }
  }
  std::lock_guard lock(State().mutex);
  if (State().root.empty()) {
    Log::Error("Resource \"{}\" asked for before the content folder was set", path);
    return std::nullopt;
  }
  return State().root / relative;
}

bool Resources::Exists(const std::string& path) {
  auto file = Resolve(path);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

std::vector<std::string> Resources::List(const std::string& folder, const std::string& extension) {
  std::vector<std::string> paths;
  auto root = Resolve(folder);
  std::error_code ec;
  if (!root || !std::filesystem::is_directory(*root, ec)) return paths;
  for (auto it = std::filesystem::recursive_directory_iterator(*root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test comes first because the subtraction below would wrap for a shorter name. An
    // empty extension matches every file.
    if (!it->is_regular_file(ec) || name.size() < extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
      continue;
    }
    // The folder is put back in front, with forward slashes, so each entry can go straight to
    // LoadText.
    paths.push_back(
        (std::filesystem::path(folder) / it->path().lexically_relative(*root)).generic_string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto file = Resolve(path);
  if (!file) return std::nullopt;
  auto text = Files::ReadText(*file);
  if (!text) Log::Warning("Resource not found: {}", path);
  return text;
}

void Resources::LoadTextAsync(const std::string& path,
                              std::function<void(std::optional<std::string>)> callback) {
  // Shared by both closures: the worker fills it before the hand-back is queued. If loading
  // throws, the callback still runs and gets nullopt.
  auto result = std::make_shared<std::optional<std::string>>();
  Tasks::Run([path, result] { *result = LoadText(path); },
             [result, callback = std::move(callback)] {
               if (callback) callback(std::move(*result));
             });
}

}  // namespace tarvex::engine
