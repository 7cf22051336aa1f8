#pragma once
// Checks a catalogue on disk against its plan: every file loads, the counts per world match,
// each level keeps the catalogue's rules (par proven, moves solve it, hint path, mode feature,
// not solved at load), no two levels are the same board, the manifest covers every level, and
// the level map tables are sound.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "generator/content/CatalogueEntry.h"

namespace tarvex::LevelGenerate {

class CatalogueVerifier {
 public:
  struct Options {
    int jobs = 1;
    // Also check the level map tables and the manifest (a whole catalogue, not a sample).
    bool tables = true;
    std::function<void(std::size_t, std::size_t)> progress;
  };

  // One message per failure, naming the file; empty when everything holds.
  static std::vector<std::string> Verify(const std::filesystem::path& contentDir,
                                         const std::vector<CatalogueEntry>& plan,
                                         const Options& options);
};

}  // namespace tarvex::LevelGenerate
