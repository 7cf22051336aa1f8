/*
 * Applies the puzzle's rules to a BoardState: what may slide or turn, how the ball steps, and
 * whether the track leads to the goal. Play is the checked way in; Slide and Turn change the state
 * without checks, so test with CanSlide or CanTurn first. NextTile alone decides how neighbouring
 * tiles join, and both StepBall and WalkTrack rely on it.
 */
#include "core/level/BoardRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvex {

using Type = TileDefs::Type;

// Marks the first kMaxStars stars in cell order; further ones stay false, as do stars on cells of
// type None.
std::vector<bool> BoardRules::CountedStars(const std::vector<TileP>& cells) {
  std::vector<bool> counted(cells.size(), false);
  int placed = 0;
  for (std::size_t i = 0; i < cells.size() && placed < kMaxStars; ++i) {
    if (cells[i].type == Type::None || !cells[i].hasStar) continue;
    counted[i] = true;
    ++placed;
  }
  return counted;
}

std::optional<BoardRules::Path> BoardRules::StartSide(const BoardState& s) {
  const TileP& start = s.At(s.start);
  if (!start.paths || start.paths->empty()) return std::nullopt;
  return start.paths->front();
}

// A tile is joined when it has a side facing the one just left. One other side becomes the way
// out; a tile with none, or with two different ones, gives no way out. The start tile is never
// entered.
BoardRules::Step BoardRules::NextTile(const BoardState& s, int cell, std::optional<Path> out) {
  Step step;
  if (cell < 0 || !out) return step;
  const int next = s.CellOf(s.PositionOf(cell) + TileDefs::Offset(*out));
  if (next < 0 || s.Empty(next) || next == s.start) return step;
  step.cell = next;
  const Path back = TileDefs::Opposite(*out);
  int others = 0;
  for (Path side : s.Sides(next)) {
    if (side == back) {
      step.joined = true;
    } else if (!step.out || side != *step.out) {
      // A repeated side counts once; two different ones leave no single way on.
      if (++others == 1) step.out = side;
    }
  }
  if (others != 1) step.out.reset();
  return step;
}

BoardRules::Walk BoardRules::WalkTrack(const BoardState& s, int cell, std::optional<Path> out) {
  Walk walk;
  walk.last = cell;
  walk.exit = out;
  // Every tile can be entered at most once on an open track; more steps mean a loop.
  const std::size_t most = s.cells.size();
  while (out) {
    const Step step = NextTile(s, walk.last, out);
    // A gap, a return to the first cell or a walk as long as the board ends here with complete
    // still false.
    if (!step.joined || step.cell == cell || walk.cells.size() >= most) return walk;
    out = step.out;
    walk.last = step.cell;
    walk.exit = out;
    walk.cells.push_back(step.cell);
    if (s.At(step.cell).hasStar) ++walk.stars;
  }
  // The track ran out of exits, which counts as complete only on the goal tile.
  walk.complete = walk.last == s.goal;
  return walk;
}

bool BoardRules::CanSlide(const BoardState& s, const CellPos& from, const CellPos& to) {
  const int a = s.CellOf(from);
  const int b = s.CellOf(to);
  if (a < 0 || b < 0 || s.At(a).type != Type::Normal || !s.Empty(b)) return false;
  const CellPos d = to - from;
  // Exactly one step along one axis: (1, 0) passes, while (1, 1) adds up to 2 and is refused.
  return std::abs(d.x) + std::abs(d.y) == 1;
}

bool BoardRules::CanTurn(const BoardState& s, const CellPos& at) {
  const int cell = s.CellOf(at);
  return cell >= 0 && s.At(cell).type == Type::Normal && s.At(cell).canRotate;
}

void BoardRules::Slide(BoardState& s, int from, int to) {
  if (from == to) return;
  std::swap(s.cells[static_cast<std::size_t>(from)], s.cells[static_cast<std::size_t>(to)]);
  // The ball rides along with its tile; its exit side stays the same because a slide does not
  // rotate anything.
  if (s.ball == from) s.ball = to;
}

void BoardRules::Turn(BoardState& s, int cell, bool clockwise) {
  TileP& tile = s.cells[static_cast<std::size_t>(cell)];
  if (tile.paths) {
    // Sorted, as the tile keeps its sides after a turn.
    for (Path& side : *tile.paths) side = TileDefs::Turn(side, clockwise);
    std::sort(tile.paths->begin(), tile.paths->end());
  }
  if (s.ball == cell && s.ballOut) s.ballOut = TileDefs::Turn(*s.ballOut, clockwise);
}

bool BoardRules::StepBall(BoardState& s) {
  const Step step = NextTile(s, s.ball, s.ballOut);
  if (!step.joined) return false;
  s.ball = step.cell;
  s.ballOut = step.out;
  TileP& tile = s.cells[static_cast<std::size_t>(step.cell)];
  if (tile.hasStar) {
    // Clearing the star keeps a second crossing from counting it again.
    tile.hasStar = false;
    ++s.starsTaken;
  }
  return true;
}

// Equal positions mean a clockwise turn, others a slide. A refused move returns before anything
// changes, so it is not counted.
bool BoardRules::Play(BoardState& s, const AMove& move) {
  if (s.status != BoardDefs::LevelStatus::Playing || move.moveBall) return false;
  if (move.fromPosition == move.toPosition) {
    if (!CanTurn(s, move.fromPosition)) return false;
    Turn(s, s.CellOf(move.fromPosition), true);
  } else {
    if (!CanSlide(s, move.fromPosition, move.toPosition)) return false;
    Slide(s, s.CellOf(move.fromPosition), s.CellOf(move.toPosition));
  }
  ++s.moves;
  if (WalkFromBall(s).complete) s.status = BoardDefs::LevelStatus::Completed;
  return true;
}

int BoardRules::StarCount(Level::LevelMode mode, int targetMove, int currentMove, int collected) {
  if (mode == Level::LevelMode::Star || mode == Level::LevelMode::Daily) return collected;
  // With a target of 12, 12 moves give 3 stars, 16 give exactly 0.75 and 2 stars, and 17 give 1.
  const float r = static_cast<float>(targetMove) / static_cast<float>(currentMove);
  if (r >= 1) return 3;
  if (r >= 0.75f) return 2;
  return 1;
}

}  // namespace tarvex
