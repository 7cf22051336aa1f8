/*
 * Joins a level's position into its resource path, led by the variant directory when one is set.
 */
#include "generator/content/CatalogueEntry.h"

namespace tarvex::LevelGenerate {

std::string CatalogueEntry::ResourcePath() const {
  std::string path = directory.empty() ? "" : directory + "/";
  return path + Level::ModeName(mode) + "/World_" + std::to_string(world) + "/Level_" +
         std::to_string(level);
}

}  // namespace tarvex::LevelGenerate
