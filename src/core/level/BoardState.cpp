/*
 * Builds a playable state from a level record and answers position and side queries on it.
 * FromLevel fills the cells first, because the counted stars, the start and goal cells and the
 * ball's way out are all worked out from them. Validate tests a state against the rules that moves
 * keep, in builds defining TARVEX_VALIDATE_STATE.
 */
#include "core/level/BoardState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/level/BoardRules.h"

namespace tarvex {

using Type = TileDefs::Type;

BoardState BoardState::FromLevel(const Level& level) {
  BoardState s;
  s.size = level.size;
  const std::size_t count = static_cast<std::size_t>(level.size * level.size);
  s.cells.assign(count, TileP{Type::None, std::vector<Path>{}, false, false});
  if (level.maps) {
    // Stops at the shorter list: at size 4, a record of 10 tiles leaves cells 10 to 15 empty, and
    // a 17th tile is dropped.
    for (std::size_t i = 0; i < count && i < level.maps->size(); ++i) s.cells[i] = (*level.maps)[i];
  }
  const std::vector<bool> counted = BoardRules::CountedStars(s.cells);
  for (std::size_t i = 0; i < count; ++i) {
    TileP& tile = s.cells[i];
    tile.hasStar = counted[i];
    // With several start tiles the last index wins; with none, start stays -1 and ballOut empty.
    if (tile.type == Type::Start) s.start = static_cast<int>(i);
    if (tile.type == Type::Goal) s.goal = static_cast<int>(i);
  }
  s.ball = s.start;
  if (s.start >= 0) s.ballOut = BoardRules::StartSide(s);
  return s;
}

bool BoardState::Inside(const CellPos& p) const {
  // Whole numbers only, since Index truncates: x = 1.5 would otherwise pass as column 1.
  return p.x == std::floor(p.x) && p.y == std::floor(p.y) && p.z == 0 && p.x >= 0 && p.y >= 0 &&
         p.x < static_cast<float>(size) && p.y < static_cast<float>(size);
}

int BoardState::CellOf(const CellPos& p) const { return Inside(p) ? p.Index(size) : -1; }

std::vector<BoardState::Path> BoardState::Sides(int cell) const {
  const TileP& tile = At(cell);
  return tile.paths ? *tile.paths : std::vector<Path>{};
}

std::optional<BoardState::Path> BoardState::BallEntry() const {
  if (ball < 0) return std::nullopt;
  for (Path side : Sides(ball)) {
    // Without a way out, the tile's first side is returned.
    if (!ballOut || side != *ballOut) return side;
  }
  return std::nullopt;
}

void BoardState::Validate() const {
#ifdef TARVEX_VALIDATE_STATE
  auto require = [](bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "BoardState broken: %s\n", what);
    std::abort();
  };
  const int count = size * size;
  require(static_cast<int>(cells.size()) == count, "cell count is not size * size");
  // The range tests come first so that At never indexes outside cells.
  require(start >= 0 && start < count && At(start).type == Type::Start, "start tile moved");
  require(goal >= 0 && goal < count && At(goal).type == Type::Goal, "goal tile moved");
  require(ball >= 0 && ball < count && !Empty(ball), "the ball is off its tile");
  require(moves >= 0, "negative move count");
  require(starsTaken >= 0 && starsTaken <= BoardRules::kMaxStars, "star count out of range");
  int starts = 0, goals = 0;
  for (const TileP& tile : cells) {
    starts += tile.type == Type::Start;
    goals += tile.type == Type::Goal;
  }
  require(starts == 1 && goals == 1, "not one start and one goal");
#endif
}

}  // namespace tarvex
