#pragma once
// One cell of a level record.
#include <optional>
#include <vector>

#include "core/level/DataSerialize.h"
#include "core/level/TileDefs.h"

namespace tarvex {

struct TileP {
  TileDefs::Type type = TileDefs::Type::Start;
  // Sides the track leaves through; order carries no meaning. Absent and empty both mean none,
  // but an absent list stays absent through copies and files.
  std::optional<std::vector<TileDefs::Path>> paths;
  bool hasStar = false;
  bool canRotate = false;

  TileP Clone() const { return *this; }
  friend bool operator==(const TileP&, const TileP&) = default;
};

TARVEX_JSON_RECORD(TileP, type, paths, hasStar, canRotate)

}  // namespace tarvex
