#pragma once
// Cell offsets of the generator's directions in (row, column) form, row 0 at the top.
#include "generator/Direction.h"
#include "generator/Vector2Int.h"

namespace tarvex::LevelGenerate {

using LevelStatusAnalytics::Vector2Int;

class DirectionVector {
 public:
  // The sum of the offsets of every flag set in `direction`.
  static Vector2Int GetVector(Direction direction);
  static Direction GetDirection(Vector2Int offset);
};

}  // namespace tarvex::LevelGenerate
