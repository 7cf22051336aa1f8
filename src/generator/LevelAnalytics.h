#pragma once
// Step functions over LevelStatus and the coordinate helpers used to compare boards under
// rotation and mirroring. Points are (x, y) with x the column and y the row from the bottom.
#include <array>
#include <cstdint>
#include <memory>

#include "generator/LevelStatus.h"
#include "generator/Vector2Int.h"

namespace tarvex::LevelStatusAnalytics {

class LevelAnalytics {
 public:
  // The four direction codes in the order up, down, left, right.
  static constexpr std::array<std::uint8_t, 4> directionCodes = {1, 3, 4, 12};

  // Cell offset (dx, dy) of a direction code; (0, 0) for anything that is not a code.
  static Vector2Int DirectionVector(std::uint8_t code);

  static bool FindNextIndex(int size, int index, std::uint8_t path, int& nextIndex);
  // The Normal tile next to the empty cell `index` (in direction `path`) slides into it.
  static bool SearchNextStatus(const std::shared_ptr<const LevelStatus>& status, int index,
                               int nonesIndex, std::uint8_t path,
                               std::shared_ptr<LevelStatus>& nextStatus);
  static bool SearchNextRotateStatus(const std::shared_ptr<const LevelStatus>& status, int index,
                                     bool clockwise, std::shared_ptr<LevelStatus>& nextStatus);

  static Vector2Int ToVector2Int(int index, int size);
  static int ToIndex(Vector2Int point, int size);
  static Vector2Int Rotate(Vector2Int point, int size, bool clockwise);
  static Vector2Int Flip(Vector2Int point, int size, int dimension);
};

}  // namespace tarvex::LevelStatusAnalytics
