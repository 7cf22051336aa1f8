#pragma once
// Builds catalogue levels: generator candidates per position, solved and checked, until one fits
// the plan; worker threads share the positions, and every position's candidates come from a
// seed derived from (catalogue seed, set, world, level, attempt) alone, so the output does not
// depend on the thread count.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/level/Level.h"
#include "generator/content/CatalogueEntry.h"

namespace tarvex::LevelGenerate {

class CatalogueBuilder {
 public:
  struct Built {
    CatalogueEntry entry;
    Level level;
    std::uint64_t seed = 0;
    int attempt = 0;
    int moveCount = 0;  // scramble budget of the accepted candidate
    bool optimal = true;
    std::size_t states = 0;
  };

  struct Options {
    std::uint64_t seed = 1;
    int jobs = 1;
    // Called from the building thread now and then with (done, total, seconds left); the time
    // left comes from what each board size has cost so far, none before the first level.
    std::function<void(std::size_t, std::size_t, std::optional<double>)> progress;
    // Levels already shipped in the sets before these ones; new levels must differ from them.
    std::vector<Level> taken;
  };

  static constexpr int kMaxAttempts = 400;

  static std::uint64_t LevelSeed(std::uint64_t seed, const CatalogueEntry& entry, int attempt);
  // The first candidate from `firstAttempt` on that fits; throws std::runtime_error when none.
  static Built BuildOne(const CatalogueEntry& entry, std::uint64_t seed, int firstAttempt = 0);
  // All entries, in plan order; a level equal to an earlier one is built again.
  static std::vector<Built> BuildAll(const std::vector<CatalogueEntry>& plan,
                                     const Options& options);

  // The shipped levels of the sets that come before `set` in catalogue order (those on disk).
  static std::vector<Level> EarlierLevels(const std::filesystem::path& contentDir,
                                          const std::string& set);

  // Writes the level files, merges the manifest (entries of other sets are kept) and rewrites
  // both level map tables from the manifest.
  static void Write(const std::filesystem::path& contentDir, const std::vector<Built>& built,
                    std::uint64_t seed);
};

}  // namespace tarvex::LevelGenerate
