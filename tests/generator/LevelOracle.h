#pragma once
// A deliberately plain model of the board's rules on whole level records, used to check what the
// generator and the solver produce: legality of every move, ball steps, completion and stars,
// and a slow breadth-first optimum for small boards.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/level/Level.h"
#include "core/level/TileDefs.h"

namespace tarvex::testing {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

struct OracleState {
  std::vector<TileP> maps;
  int ball = 0;
  std::optional<Path> out;
  std::string Key() const {
    std::string key;
    for (const TileP& t : maps) {
      key += static_cast<char>('a' + static_cast<int>(t.type));
      std::vector<Path> sides = t.paths.value_or(std::vector<Path>{});
      std::sort(sides.begin(), sides.end());
      sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
      for (Path p : sides) key += static_cast<char>('0' + static_cast<int>(p));
      key += t.hasStar ? '*' : '.';
      key += t.canRotate ? 'r' : '.';
      key += '|';
    }
    key += std::to_string(ball) + ":" + (out ? std::to_string(static_cast<int>(*out)) : "-");
    return key;
  }
};

class LevelOracle {
 public:
  explicit LevelOracle(const Level& level) : size_(level.size), level_(level) {
    state_.maps = level.maps.value_or(std::vector<TileP>{});
    state_.maps.resize(size_ * size_, TileP{Type::None, std::vector<Path>{}, false, false});
    int stars = 0;
    for (int i = 0; i < size_ * size_; ++i) {
      TileP& t = state_.maps[i];
      if (t.type == Type::None) continue;
      if (t.hasStar && ++stars > 3) t.hasStar = false;  // the board honours three
      if (t.type == Type::Start) {
        start_ = i;
        state_.ball = i;
        if (t.paths && !t.paths->empty()) state_.out = (*t.paths)[0];
      }
      if (t.type == Type::Goal) goal_ = i;
    }
  }

  const OracleState& State() const { return state_; }

  std::optional<int> Neighbour(int cell, Path side) const {
    const CellPos o = TileDefs::Offset(side);
    const int x = cell % size_ + static_cast<int>(o.x);
    const int y = cell / size_ + static_cast<int>(o.y);
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return std::nullopt;
    return y * size_ + x;
  }

  // MatchNextTile of the board.
  bool Match(const OracleState& s, int tile, std::optional<Path> out, int& next,
             std::optional<Path>& nextOut) const {
    if (!out) return false;
    auto n = Neighbour(tile, *out);
    if (!n || s.maps[*n].type == Type::None || *n == start_) return false;
    const std::vector<Path> sides = s.maps[*n].paths.value_or(std::vector<Path>{});
    if (sides.empty()) return false;
    const Path back = TileDefs::Opposite(*out);
    std::vector<Path> rest;
    bool matching = false;
    for (Path p : sides) {
      if (p == back)
        matching = true;
      else if (std::find(rest.begin(), rest.end(), p) == rest.end())
        rest.push_back(p);
    }
    next = *n;
    nextOut = rest.size() == 1 ? std::optional<Path>(rest[0]) : std::nullopt;
    return matching;
  }

  // CheckComplete of the board; `collect` counts stars on the track past the ball's tile.
  bool Complete(const OracleState& s, int& collect) const {
    collect = 0;
    int t = s.ball;
    std::optional<Path> out = s.out;
    while (out) {
      int next = 0;
      std::optional<Path> nextOut;
      if (!Match(s, t, out, next, nextOut)) return false;
      t = next;
      out = nextOut;
      if (t == s.ball) return false;
      if (s.maps[t].hasStar) ++collect;
    }
    return t == goal_;
  }

  int TotalStars() const {
    int n = 0;
    for (const TileP& t : state_.maps) n += t.type != Type::None && t.hasStar;
    return n;
  }

  bool Goal(const OracleState& s) const {
    int collect = 0;
    if (!Complete(s, collect)) return false;
    return level_.mode != Level::LevelMode::Star || collect == TotalStars();
  }

  // Applies one move if the board allows it; a ball step must not run the ball off the track.
  bool Apply(OracleState& s, const AMove& move) const {
    if (move.moveBall) {
      if (!level_.moveBall) return false;
      int next = 0;
      std::optional<Path> nextOut;
      if (!Match(s, s.ball, s.out, next, nextOut)) return false;
      s.ball = next;
      s.out = nextOut;
      s.maps[next].hasStar = false;  // the ball takes the star as it crosses
      return true;
    }
    const int from = move.fromPosition.Index(size_);
    const int to = move.toPosition.Index(size_);
    if (from < 0 || from >= size_ * size_ || to < 0 || to >= size_ * size_) return false;
    TileP& tile = s.maps[from];
    if (tile.type != Type::Normal) return false;
    if (from == to) {
      if (!tile.canRotate) return false;
      std::vector<Path> sides = tile.paths.value_or(std::vector<Path>{});
      for (Path& p : sides) p = TileDefs::TurnClockwise(p);
      std::sort(sides.begin(), sides.end());
      tile.paths = sides;
      if (s.ball == from && s.out) s.out = TileDefs::TurnClockwise(*s.out);
      return true;
    }
    const CellPos d = move.toPosition - move.fromPosition;
    if (std::abs(d.x) + std::abs(d.y) != 1 || s.maps[to].type != Type::None) return false;
    std::swap(s.maps[from], s.maps[to]);
    if (s.ball == from) s.ball = to;
    return true;
  }

  // Fewest slides and turns to a finished track; ball steps are free. Slow and plain; `searched`
  // is false when it gave up after `maxStates`.
  std::optional<int> Optimum(bool& searched, std::size_t maxStates = 300'000) const {
    searched = true;
    std::map<std::string, int> cost;
    std::deque<std::pair<OracleState, int>> queue;
    if (Goal(state_)) return 0;
    cost[state_.Key()] = 0;
    queue.push_back({state_, 0});
    while (!queue.empty()) {
      auto [s, c] = queue.front();
      queue.pop_front();
      if (cost[s.Key()] < c) continue;
      for (const auto& [move, step] : Moves(s)) {
        OracleState t = s;
        if (!Apply(t, move)) continue;
        if (!step && Goal(t)) return c + 1;
        const int nc = step ? c : c + 1;
        auto [it, fresh] = cost.try_emplace(t.Key(), nc);
        if (!fresh && it->second <= nc) continue;
        it->second = nc;
        if (step)
          queue.push_front({t, nc});
        else
          queue.push_back({t, nc});
        if (cost.size() > maxStates) {
          searched = false;
          return std::nullopt;
        }
      }
    }
    return std::nullopt;
  }

 private:
  std::vector<std::pair<AMove, bool>> Moves(const OracleState& s) const {
    std::vector<std::pair<AMove, bool>> moves;
    for (int i = 0; i < size_ * size_; ++i) {
      const CellPos at = CellPos::FromIndex(i, size_);
      for (Path side : {Path::Up, Path::Down, Path::Left, Path::Right}) {
        if (Neighbour(i, side)) {
          moves.push_back({AMove{false, at, at + TileDefs::Offset(side)}, false});
        }
      }
      moves.push_back({AMove{false, at, at}, false});
    }
    if (level_.moveBall && s.out) {
      // Stepping onto a tile with no way on, or over a star a star level needs, never helps.
      int next = 0;
      std::optional<Path> nextOut;
      if (Match(s, s.ball, s.out, next, nextOut) && (nextOut || next == goal_) &&
          !(level_.mode == Level::LevelMode::Star && s.maps[next].hasStar)) {
        moves.push_back({AMove{true, {}, {}}, true});
      }
    }
    return moves;
  }

  int size_;
  Level level_;
  OracleState state_;
  int start_ = -1;
  int goal_ = -1;
};

// Board rows written top row first, one two-character token per cell: the kind (S start, G goal,
// F fixed, N normal, R turnable normal, * normal with a star, . empty) and the track
// (^ v < > one side, - and | straights, 1 up-right, 2 right-down, 3 down-left, 4 left-up,
// 0 none).
inline Level MakeLevel(const std::vector<std::string>& rows,
                       Level::LevelMode mode = Level::LevelMode::Classic, bool moveBall = false) {
  Level level;
  level.mode = mode;
  level.moveBall = moveBall;
  level.size = static_cast<int>(rows.size());
  std::vector<TileP> maps(level.size * level.size);
  for (int r = 0; r < level.size; ++r) {
    const int y = level.size - 1 - r;
    for (int x = 0; x < level.size; ++x) {
      const char kind = rows[r][x * 3];
      const char track = rows[r][x * 3 + 1];
      TileP t;
      t.type = kind == 'S'   ? Type::Start
               : kind == 'G' ? Type::Goal
               : kind == 'F' ? Type::Fixed
               : kind == '.' ? Type::None
                             : Type::Normal;
      t.canRotate = kind == 'R';
      t.hasStar = kind == '*';
      std::vector<Path> sides;
      switch (track) {
        case '^':
          sides = {Path::Up};
          break;
        case 'v':
          sides = {Path::Down};
          break;
        case '<':
          sides = {Path::Left};
          break;
        case '>':
          sides = {Path::Right};
          break;
        case '-':
          sides = {Path::Left, Path::Right};
          break;
        case '|':
          sides = {Path::Up, Path::Down};
          break;
        case '1':
          sides = {Path::Up, Path::Right};
          break;
        case '2':
          sides = {Path::Down, Path::Right};
          break;
        case '3':
          sides = {Path::Down, Path::Left};
          break;
        case '4':
          sides = {Path::Up, Path::Left};
          break;
        default:
          break;
      }
      t.paths = sides;
      maps[y * level.size + x] = t;
    }
  }
  level.maps = maps;
  return level;
}

}  // namespace tarvex::testing
