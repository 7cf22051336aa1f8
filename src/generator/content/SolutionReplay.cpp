#include "generator/content/SolutionReplay.h"

#include <algorithm>
#include <cmath>

#include "core/level/TileDefs.h"

namespace tarvex::LevelGenerate {
namespace {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

struct Board {
  int size = 0;
  std::vector<TileP> cells;
  int start = -1;
  int goal = -1;

  bool Inside(const CellPos& p) const {
    return p.x == std::floor(p.x) && p.y == std::floor(p.y) && p.z == 0 && p.x >= 0 && p.y >= 0 &&
           p.x < size && p.y < size;
  }
  bool Empty(int cell) const { return cells[cell].type == Type::None; }
  std::vector<Path> Sides(int cell) const {
    return cells[cell].paths ? *cells[cell].paths : std::vector<Path>{};
  }
  int Neighbour(int cell, Path side) const {
    const CellPos p = CellPos::FromIndex(cell, size) + TileDefs::Offset(side);
    return Inside(p) ? p.Index(size) : -1;
  }

  // The board's connectivity step: the next tile joins when one of its sides faces back; the
  // ball goes on through its only other side.
  bool MatchNext(int cell, std::optional<Path> out, int& next, std::optional<Path>& nextOut) const {
    nextOut.reset();
    if (!out) return false;
    next = Neighbour(cell, *out);
    if (next < 0 || Empty(next) || next == start) return false;
    std::vector<Path> sides = Sides(next);
    const Path back = TileDefs::Opposite(*out);
    if (std::find(sides.begin(), sides.end(), back) == sides.end()) return false;
    std::vector<Path> rest;
    for (Path side : sides) {
      if (side != back && std::find(rest.begin(), rest.end(), side) == rest.end()) {
        rest.push_back(side);
      }
    }
    if (rest.size() == 1) nextOut = rest.front();
    return true;
  }

  // The walk of CheckComplete from `cell`; `visited` gets every tile walked onto.
  bool Walk(int cell, std::optional<Path> out, std::vector<int>* visited) const {
    int t = cell;
    while (out) {
      int next = -1;
      std::optional<Path> nextOut;
      if (!MatchNext(t, out, next, nextOut)) return false;
      t = next;
      out = nextOut;
      if (t == cell) return false;
      if (visited) visited->push_back(t);
    }
    return t == goal;
  }
};

std::optional<Path> FirstSide(const TileP& tile) {
  if (!tile.paths || tile.paths->empty()) return std::nullopt;
  return tile.paths->front();
}

double CrossingSeconds(const TileP& tile) {
  const std::size_t sides = tile.paths ? tile.paths->size() : 0;
  return sides == 2 ? SolutionReplay::kTwoSidedSeconds : SolutionReplay::kOneSidedSeconds;
}

}  // namespace

SolutionReplay::Result SolutionReplay::Play(const Level& level, const std::vector<AMove>& moves) {
  Result result;
  Board b;
  b.size = level.size;
  const int count = level.size * level.size;
  b.cells.assign(static_cast<std::size_t>(count),
                 TileP{Type::None, std::vector<Path>{}, false, false});
  if (level.maps) {
    for (int i = 0; i < count && i < static_cast<int>(level.maps->size()); ++i) {
      b.cells[i] = (*level.maps)[i];
    }
  }
  for (int i = 0; i < count; ++i) {
    if (b.cells[i].type == Type::Start) b.start = i;
    if (b.cells[i].type == Type::Goal) b.goal = i;
  }
  if (b.start < 0 || b.goal < 0) {
    result.error = "no start or no goal cell";
    return result;
  }
  int ball = b.start;
  std::optional<Path> out = FirstSide(b.cells[b.start]);
  result.stretchMoves.push_back(0);
  result.stretchSeconds.push_back(kCountdownSeconds + CrossingSeconds(b.cells[b.start]));
  if (b.Walk(ball, out, nullptr)) {
    result.error = "the level is solved before any move";
    return result;
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const AMove& m = moves[i];
    const std::string where = "move " + std::to_string(i) + ": ";
    if (result.completed) {
      result.completed = false;
      result.error = where + "the track was already complete";
      return result;
    }
    if (m.moveBall) {
      int next = -1;
      std::optional<Path> nextOut;
      if (!level.moveBall || !b.MatchNext(ball, out, next, nextOut)) {
        result.error = where + "the ball cannot step on";
        return result;
      }
      ball = next;
      out = nextOut;
      result.stretchMoves.push_back(0);
      result.stretchSeconds.push_back(CrossingSeconds(b.cells[ball]));
      continue;
    }
    if (!b.Inside(m.fromPosition) || !b.Inside(m.toPosition)) {
      result.error = where + "a position off the board";
      return result;
    }
    const int from = m.fromPosition.Index(b.size);
    const int to = m.toPosition.Index(b.size);
    TileP& tile = b.cells[from];
    if (tile.type != Type::Normal) {
      result.error = where + "no movable tile at the from position";
      return result;
    }
    if (from == to) {
      if (!tile.canRotate) {
        result.error = where + "the tile cannot turn";
        return result;
      }
      if (tile.paths) {
        for (Path& side : *tile.paths) side = TileDefs::TurnClockwise(side);
      }
      if (ball == from && out) out = TileDefs::TurnClockwise(*out);
      ++result.turns;
    } else {
      const CellPos d = m.toPosition - m.fromPosition;
      if (std::abs(d.x) + std::abs(d.y) != 1 || !b.Empty(to)) {
        result.error = where + "a slide must go one cell into an empty cell";
        return result;
      }
      std::swap(b.cells[from], b.cells[to]);
      if (ball == from) ball = to;
    }
    ++result.playerMoves;
    ++result.stretchMoves.back();
    result.completed = b.Walk(ball, out, nullptr);
  }
  if (!result.completed) {
    result.error = "the moves do not complete the track";
    return result;
  }
  std::vector<int> visited;
  if (b.Walk(b.start, FirstSide(b.cells[b.start]), &visited)) {
    result.track.push_back(CellPos::FromIndex(b.start, b.size));
    for (int cell : visited) {
      result.track.push_back(CellPos::FromIndex(cell, b.size));
      if (b.cells[cell].hasStar) ++result.starsOnTrack;
    }
  }
  result.cells = std::move(b.cells);
  return result;
}

std::optional<std::string> SolutionReplay::RealTimeProblem(const Result& result) {
  for (std::size_t i = 0; i < result.stretchMoves.size(); ++i) {
    const int fit = static_cast<int>(std::floor(result.stretchSeconds[i]));
    if (result.stretchMoves[i] > fit) {
      return "before ball step " + std::to_string(i + 1) + " the player needs " +
             std::to_string(result.stretchMoves[i]) + " moves in " + std::to_string(fit) + " s";
    }
  }
  return std::nullopt;
}

}  // namespace tarvex::LevelGenerate
