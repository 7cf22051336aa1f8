/*
 * Translates between the generator's direction flags and (row, column) steps: one table of offsets
 * is summed over the flags set, so opposite flags cancel out and Down adds one row.
 */
#include "generator/DirectionVector.h"

#include <array>
#include <utility>

namespace tarvex::LevelGenerate {
namespace {

constexpr std::array<std::pair<Direction, Vector2Int>, 4> kOffsets = {{
    {Direction::Left, {0, -1}},
    {Direction::Right, {0, 1}},
    {Direction::Up, {-1, 0}},
    {Direction::Down, {1, 0}},
}};

}  // namespace

Vector2Int DirectionVector::GetVector(Direction direction) {
  Vector2Int sum;
  for (const auto& [flag, offset] : kOffsets) {
    if (HasFlag(direction, flag)) {
      sum.x += offset.x;
      sum.y += offset.y;
    }
  }
  return sum;
}

// Just the sign of each component counts: {-2, 1} gives Up | Right, and {0, 0} gives None.
Direction DirectionVector::GetDirection(Vector2Int offset) {
  Direction direction = Direction::None;
  if (offset.y < 0) direction = direction | Direction::Left;
  if (offset.y > 0) direction = direction | Direction::Right;
  if (offset.x < 0) direction = direction | Direction::Up;
  if (offset.x > 0) direction = direction | Direction::Down;
  return direction;
}

}  // namespace tarvex::LevelGenerate
