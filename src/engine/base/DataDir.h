#pragma once
// The player's data directory: --data-dir, else $XDG_DATA_HOME/tarvexball, else
// ~/.local/share/tarvexball. Created on first use.
#include <filesystem>
#include <optional>

namespace tarvex::engine {

class DataDir {
 public:
  static void SetOverride(std::optional<std::filesystem::path> dir);
  // The directory, created if missing. Throws std::filesystem::filesystem_error when it cannot be
  // created, and std::runtime_error when neither XDG_DATA_HOME nor HOME is set.
  static const std::filesystem::path& Path();
  // Where the directory would be, without creating it.
  static std::filesystem::path Resolve();
};

}  // namespace tarvex::engine
