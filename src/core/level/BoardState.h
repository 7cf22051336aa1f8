#pragma once
// The rule state of one board, as a plain value: the cells with their tiles, where the ball is
// and the sides it uses there, the move and star counters and the level's status. Copy it to
// try a move, keep copies for undo; the rules that change it are in BoardRules.
#include <optional>
#include <vector>

#include "core/level/BoardDefs.h"
#include "core/level/CellPos.h"
#include "core/level/Level.h"
#include "core/level/TileDefs.h"
#include "core/level/TileP.h"

namespace tarvex {

struct BoardState {
  using Path = TileDefs::Path;

  int size = 0;
  // size * size cells, row-major from the bottom row; Type::None is an empty cell.
  std::vector<TileP> cells;
  int start = -1;
  int goal = -1;
  int ball = -1;  // the ball's cell
  // The side the ball leaves its cell by; none on a tile with no single way on.
  std::optional<Path> ballOut;
  int moves = 0;       // slides and turns made
  int starsTaken = 0;  // stars the ball has rolled onto
  BoardDefs::LevelStatus status = BoardDefs::LevelStatus::Playing;

  // The record's cells as the board plays them: only the first three stars stay, missing
  // cells are empty, the ball waits on the start tile and leaves by its first side.
  static BoardState FromLevel(const Level& level);

  bool Inside(const CellPos& p) const;
  // The cell at a whole-numbered position on the board; -1 for any other.
  int CellOf(const CellPos& p) const;
  CellPos PositionOf(int cell) const { return CellPos::FromIndex(cell, size); }
  bool Empty(int cell) const {
    return cells[static_cast<std::size_t>(cell)].type == TileDefs::Type::None;
  }
  const TileP& At(int cell) const { return cells[static_cast<std::size_t>(cell)]; }
  std::vector<Path> Sides(int cell) const;
  // The side the ball came in by: the first side of its tile other than the way out.
  std::optional<Path> BallEntry() const;

  // In the sanitizer build, aborts with a message unless what every move keeps holds: one start
  // and one goal where they were, the ball on a tile, counters not negative. Bad input is
  // refused before a state is made, so a broken state is a bug. Elsewhere it does nothing.
  void Validate() const;

  friend bool operator==(const BoardState&, const BoardState&) = default;
};

}  // namespace tarvex
