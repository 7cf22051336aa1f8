#pragma once
// Which position of the catalogue gets which generator settings. Difficulty rises over the worlds
// of a mode (4x4 boards first, 6x6 last, par growing) and through each world; the first levels
// of every mode teach with a par of one to three.
#include <string>
#include <vector>

#include "generator/content/CatalogueEntry.h"

namespace tarvex::LevelGenerate {

class CataloguePlan {
 public:
  static constexpr int kLevelsPerWorld = 60;
  static constexpr int kDailyLevels = 67;
  static constexpr const char* kVariantDirectory = "ContrastResources25";

  // Every set in build order: Classic, Star, Rotation, Moving, the star variant, Daily, Challenge.
  static std::vector<CatalogueEntry> Full();
  // The names accepted by `--only`.
  static std::vector<std::string> SetNames();
  // Entries of one set ("Classic", ..., "ContrastResources25"); empty for an unknown name.
  static std::vector<CatalogueEntry> Only(const std::string& set);
  // Pool sizes of the challenge difficulties 0..8.
  static const std::vector<int>& ChallengePoolSizes();
};

}  // namespace tarvex::LevelGenerate
