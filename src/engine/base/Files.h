#pragma once
// Whole-file text access for the editor and tools.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::engine {

class Files {
 public:
  // nullopt when the file cannot be read.
  static std::optional<std::string> ReadText(const std::filesystem::path& file);
  // Writes a temporary file beside the target and renames it over the target, so readers see
  // the old or the new content, never half. Creates missing parent folders. False (logged) on
  // failure, with the old file untouched.
  static bool WriteText(const std::filesystem::path& file, const std::string& text);
  // Regular files directly in `dir` whose names end in `extension` (any when empty), sorted by
  // name. Empty when the folder does not exist.
  static std::vector<std::filesystem::path> List(const std::filesystem::path& dir,
                                                 const std::string& extension = "");
};

}  // namespace tarvex::engine
