#pragma once
// Shipped content by resource path ("Levels/Star/0/1.json"), relative to the content root.
// Paths that are absolute or contain ".." are refused (logged, nothing returned), so a path read
// from data can never reach outside the content root.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::engine {

class Resources {
 public:
  // Decides the content root: `overrideRoot` when given; else a "content" folder next to the
  // executable or up to two levels above it; else `buildContentDir` (the build-time content
  // folder, which the executable knows). Returns false (and logs) when none exists.
  static bool Init(const std::optional<std::filesystem::path>& overrideRoot,
                   const std::filesystem::path& executable,
                   const std::filesystem::path& buildContentDir = {});
  static void SetContentRoot(std::filesystem::path root);
  // The current root; empty before Init or SetContentRoot.
  static const std::filesystem::path& ContentRoot();

  // The file a resource path names, or nullopt when the path is refused.
  static std::optional<std::filesystem::path> Resolve(const std::string& path);
  static bool Exists(const std::string& path);
  // The resource paths of the files under `folder` (at any depth) whose names end in
  // `extension`, sorted; empty when the folder is refused or absent.
  static std::vector<std::string> List(const std::string& folder, const std::string& extension);
  static std::optional<std::string> LoadText(const std::string& path);
  // Reads on a worker task; `callback` runs on the main thread (Tasks::DrainMainThread).
  static void LoadTextAsync(const std::string& path,
                            std::function<void(std::optional<std::string>)> callback);
};

}  // namespace tarvex::engine
