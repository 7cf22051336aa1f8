#pragma once
// The plain copy of a level record, for adjusted copies and for text. Both conversions are deep
// and force moveBall on for moving levels.
#include <optional>
#include <vector>

#include "core/level/AMove.h"
#include "core/level/CellPos.h"
#include "core/level/DataSerialize.h"
#include "core/level/Level.h"
#include "core/level/TileP.h"

namespace tarvex {

struct LevelData {
  Level::LevelMode mode = Level::LevelMode::Classic;
  int size = 4;
  int targetMove = 0;
  bool moveBall = false;
  std::optional<std::vector<TileP>> maps;
  std::optional<std::vector<CellPos>> hintPath;
  std::optional<std::vector<AMove>> moves;
  Level::PathType pathType = Level::PathType::Manual;

  static LevelData FromLevel(const Level& level);
  // Overwrites all eight fields of `instance` and returns it.
  static Level& ToLevel(const LevelData& level, Level& instance);

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

TARVEX_JSON_RECORD(LevelData, mode, size, targetMove, moveBall, maps, hintPath, moves, pathType)

}  // namespace tarvex
