#pragma once
// The level map tables. Level set "2.0" keeps the order of the files; "2.1" orders every world
// by par, so new players meet a world's levels from the easiest. Entries never leave their world.
#include <map>
#include <string>
#include <vector>

#include "core/level/Level.h"
#include "generator/content/CatalogueEntry.h"

namespace tarvex::LevelGenerate {

class CatalogueLevelMap {
 public:
  using Table = std::map<std::string, std::map<Level::LevelMode, std::map<int, int>>>;

  struct Par {
    CatalogueEntry entry;
    int targetMove = 0;
  };

  // `directory` empty for the plain table, or the variant directory whose own levels replace
  // the plain ones at the same positions.
  static Table Build(const std::vector<Par>& pars, const std::string& directory);
  // Problems of a table: missing versions, entries leaving their world or clashing.
  static std::vector<std::string> Problems(const Table& table);
  static std::string ResourcePath(const std::string& directory);
};

}  // namespace tarvex::LevelGenerate
