/*
 * Makes a uniquely named folder when constructed and removes it with its contents when destroyed.
 */
#include "engine/base/TempDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace tarvex::engine {

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Collects a deletion error instead of throwing it out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tarvex::engine
