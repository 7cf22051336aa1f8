#pragma once
// The kinds of cell and the sides of a cell, shared by level records and the board's tiles
// (Tile derives from TileDefs, so Tile::Type and Tile::Path name these).
#include "core/level/CellPos.h"
#include "core/level/DataSerialize.h"

namespace tarvex {

struct TileDefs {
  enum class Type { Start = 0, Goal, Fixed, Normal, None };
  enum class Path { Up = 0, Down, Left, Right };

  // How far from the centre, in tile widths, the track of a start or goal tile ends.
  static constexpr float startAndGoalOffset = 0.075f;

  static constexpr CellPos Offset(Path path) {
    switch (path) {
      case Path::Up:
        return {0, 1, 0};
      case Path::Down:
        return {0, -1, 0};
      case Path::Left:
        return {-1, 0, 0};
      case Path::Right:
        return {1, 0, 0};
    }
    return {};
  }

  // Anything that is not a unit step right, left or up counts as down.
  static constexpr Path PathFromOffset(const CellPos& offset) {
    if (offset.x == 1) return Path::Right;
    if (offset.x == -1) return Path::Left;
    if (offset.y == 1) return Path::Up;
    return Path::Down;
  }

  // The side a neighbour's track must have to join a track leaving through `path`.
  static constexpr Path Opposite(Path path) {
    switch (path) {
      case Path::Up:
        return Path::Down;
      case Path::Down:
        return Path::Up;
      case Path::Left:
        return Path::Right;
      case Path::Right:
        return Path::Left;
    }
    return path;
  }

  // A clockwise quarter turn: Up -> Right -> Down -> Left -> Up.
  static constexpr Path TurnClockwise(Path path) {
    switch (path) {
      case Path::Up:
        return Path::Right;
      case Path::Right:
        return Path::Down;
      case Path::Down:
        return Path::Left;
      case Path::Left:
        return Path::Up;
    }
    return path;
  }

  // Three clockwise quarter turns make one counter-clockwise turn.
  static constexpr Path Turn(Path path, bool clockwise) {
    return clockwise ? TurnClockwise(path) : TurnClockwise(Opposite(path));
  }
};

TARVEX_JSON_ENUM(TileDefs::Type, {TileDefs::Type::Start, "Start"}, {TileDefs::Type::Goal, "Goal"},
                 {TileDefs::Type::Fixed, "Fixed"}, {TileDefs::Type::Normal, "Normal"},
                 {TileDefs::Type::None, "None"})
TARVEX_JSON_ENUM(TileDefs::Path, {TileDefs::Path::Up, "Up"}, {TileDefs::Path::Down, "Down"},
                 {TileDefs::Path::Left, "Left"}, {TileDefs::Path::Right, "Right"})

}  // namespace tarvex
