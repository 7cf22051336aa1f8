#pragma once
// The editor's tile palette: 23 entries, each a tile template with its picture, and the two
// tables of counterparts (fixed or movable twin, quarter-turn twin) by palette position. The
// command table's shortcuts name positions too, so the order is fixed:
//   0 no tile; 1-4 start Up, Down, Left, Right; 5 fixed straight up-down, 6 fixed blank,
//   7 fixed straight left-right; 8-11 fixed bends; 12-15 movable bends; 16 movable straight
//   up-down, 17 movable straight left-right, 18 movable blank; 19-22 goal Up, Left, Right, Down.
#include <optional>
#include <string>
#include <vector>

#include "core/level/TileP.h"

namespace tarvex {

class EditorPalette {
 public:
  static constexpr int kCount = 23;
  static constexpr int kEmpty = 0;
  static constexpr int kStart = 3;
  static constexpr int kGoal = 21;
  static constexpr int kLine = 17;
  static constexpr int kCurve = 12;
  static constexpr int kBlank = 18;

  struct Entry {
    std::optional<TileP> tile;  // none for the empty entry
    std::string sprite;         // the picture; empty for the empty entry
  };

  static const std::vector<Entry>& Entries();
  // The position whose picture shows this tile kind; none when no entry does.
  static std::optional<int> PositionOf(const TileP& tile);
  static std::optional<int> FixedCounterpart(int position);
  static std::optional<int> RotateCounterpart(int position);
};

}  // namespace tarvex
