/*
 * Tests a level record field by field and returns the text of the first broken bound, taking the
 * size first because the cell count made from it bounds the lists checked after it.
 */
#include "core/level/LevelCheck.h"

#include <cmath>

namespace tarvex {
namespace {

bool OnBoard(const CellPos& p, int size) {
  auto inside = [size](float v) {
    // For size 4 this accepts exactly 0, 1, 2 and 3; 2.5 fails the floor test, and 4, -1 and NaN
    // fail earlier.
    return std::isfinite(v) && v >= 0 && v < size && v == std::floor(v);
  };
  return inside(p.x) && inside(p.y) && p.z == 0;
}

}  // namespace

std::optional<std::string> LevelCheck::Problem(const Level& level) {
  if (level.size < 1 || level.size > kMaxSize) return "size: must be 1 to 16";
  if (level.targetMove < 0 || level.targetMove > kMaxMoves) {
    return "targetMove: must be 0 to " + std::to_string(kMaxMoves);
  }
  // The product fits an int because the size is already known to be at most 16, giving 256 cells.
  const std::size_t cells = static_cast<std::size_t>(level.size * level.size);
  if (level.maps && level.maps->size() != cells) {
    return "maps: must hold size * size = " + std::to_string(cells) + " cells";
  }
  if (level.maps) {
    for (const TileP& tile : *level.maps) {
      if (tile.paths && tile.paths->size() > 4) return "maps: a cell has more than 4 sides";
    }
  }
  if (level.hintPath) {
    if (level.hintPath->size() > cells) return "hintPath: longer than the board has cells";
    for (const CellPos& p : *level.hintPath) {
      if (!OnBoard(p, level.size)) return "hintPath: a cell off the board";
    }
  }
  if (level.moves) {
    if (level.moves->size() > static_cast<std::size_t>(kMaxMoves)) {
      return "moves: more than " + std::to_string(kMaxMoves);
    }
    for (const AMove& m : *level.moves) {
      // Positions are not tested for a move with moveBall set.
      if (!m.moveBall &&
          (!OnBoard(m.fromPosition, level.size) || !OnBoard(m.toPosition, level.size))) {
        return "moves: a move off the board";
      }
    }
  }
  return std::nullopt;
}

}  // namespace tarvex
