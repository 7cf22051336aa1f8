#pragma once
// A private temporary folder that goes away with its owner: the progress store of a run that
// must leave the player's saves alone.
#include <filesystem>
#include <string>

namespace tarvex::engine {

class TempDir {
 public:
  // `prefix` starts the folder's name; throws std::runtime_error when none can be made.
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvex::engine
