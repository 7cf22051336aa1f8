#include "generator/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/level/TileDefs.h"

namespace tarvex::LevelGenerate {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxCells = 64;
constexpr int kNoSide = 4;
// Cell info byte of the working board: the side mask (bit = Tile::Path value), a tile, a star.
constexpr std::uint8_t kSides = 0x0F;
constexpr std::uint8_t kPresent = 0x10;
constexpr std::uint8_t kStar = 0x20;

constexpr int Opposite(int side) { return side ^ 1; }  // Up/Down and Left/Right pair up

constexpr int ClockwiseSide(int side) {
  constexpr std::array<int, 4> turn = {3, 2, 0, 1};  // Up->Right, Down->Left, Left->Up, Right->Down
  return turn[side];
}

std::uint8_t ClockwiseMask(std::uint8_t mask) {
  std::uint8_t turned = 0;
  for (int side = 0; side < 4; ++side) {
    if (mask & (1 << side)) turned |= static_cast<std::uint8_t>(1 << ClockwiseSide(side));
  }
  return turned;
}

struct Kind {
  std::uint8_t mask = 0;
  bool star = false;
  bool rotatable = false;
  std::uint8_t clockwise = 0;  // kind after one clockwise turn (itself when it cannot turn)
  bool operator==(const Kind& o) const {
    return mask == o.mask && star == o.star && rotatable == o.rotatable;
  }
};

struct Field {
  int word = 0;
  int shift = 0;
};

// Move record of the search: two type bits, then the cells.
enum : std::uint16_t { kSlide = 0x0000, kTurn = 0x1000, kBallStep = 0x2000, kTypeMask = 0x3000 };
std::uint16_t SlideMove(int from, int to) { return static_cast<std::uint16_t>(kSlide | from << 6 | to); }
std::uint16_t TurnMove(int cell) { return static_cast<std::uint16_t>(kTurn | cell); }

// Everything about a level that never changes during the search.
struct Problem {
  int size = 0;
  int cells = 0;
  int start = -1;
  int goal = -1;
  int startOut = kNoSide;
  bool moving = false;
  bool starsMatter = false;
  int totalStars = 0;
  std::array<std::uint8_t, kMaxCells> staticInfo{};
  std::array<int, kMaxCells> slotOf{};  // field of a cell that can hold a movable tile, else -1
  std::vector<int> slots;               // cell of each field
  std::vector<std::vector<int>> slotNeighbours;  // fields next to each field
  std::array<std::array<int, 4>, kMaxCells> neighbour{};  // by side; -1 off the board
  std::vector<Kind> kinds;                                // 0 is the empty cell
  std::vector<std::uint8_t> kindInfo;
  std::vector<int> initialKinds;  // per field
  int bits = 1;
  std::uint64_t fieldMask = 1;
  std::vector<Field> fields;
  Field ballField;
  int words = 1;

  int InternKind(Kind kind) {
    for (std::size_t k = 1; k < kinds.size(); ++k) {
      if (kinds[k] == kind) return static_cast<int>(k);
    }
    kinds.push_back(kind);
    return static_cast<int>(kinds.size() - 1);
  }
};

std::uint8_t MaskOf(const TileP& tile) {
  std::uint8_t mask = 0;
  if (tile.paths) {
    for (TileDefs::Path path : *tile.paths) mask |= static_cast<std::uint8_t>(1 << static_cast<int>(path));
  }
  return mask;
}

Problem BuildProblem(const Level& level) {
  if (level.size < 1 || level.size > 8) {
    throw std::invalid_argument("board size " + std::to_string(level.size) +
                                " is outside 1..8");
  }
  Problem p;
  p.size = level.size;
  p.cells = level.size * level.size;
  p.moving = level.moveBall;
  p.starsMatter = level.mode == Level::LevelMode::Star;
  p.slotOf.fill(-1);
  p.kinds.push_back(Kind{});
  int starts = 0;
  int goals = 0;
  int starsPlaced = 0;
  for (int cell = 0; cell < p.cells; ++cell) {
    const bool inRecord = level.maps && cell < static_cast<int>(level.maps->size());
    const TileP* tile = inRecord ? &(*level.maps)[cell] : nullptr;
    for (int side = 0; side < 4; ++side) {
      static constexpr std::array<std::array<int, 2>, 4> offsets = {
          {{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
      const int x = cell % p.size + offsets[side][0];
      const int y = cell / p.size + offsets[side][1];
      p.neighbour[cell][side] = (x < 0 || y < 0 || x >= p.size || y >= p.size) ? -1 : y * p.size + x;
    }
    if (!tile || tile->type == TileDefs::Type::None) {
      p.slotOf[cell] = static_cast<int>(p.slots.size());
      p.slots.push_back(cell);
      p.initialKinds.push_back(0);
      continue;
    }
    // The board honours the first three stars in cell order.
    bool star = false;
    if (tile->hasStar && starsPlaced < 3) {
      ++starsPlaced;
      star = p.starsMatter;
    }
    const std::uint8_t mask = MaskOf(*tile);
    if (tile->type == TileDefs::Type::Normal) {
      const bool rotatable = tile->canRotate;
      int kind = p.InternKind({mask, star, rotatable, 0});
      p.slotOf[cell] = static_cast<int>(p.slots.size());
      p.slots.push_back(cell);
      p.initialKinds.push_back(kind);
      continue;
    }
    p.staticInfo[cell] = static_cast<std::uint8_t>(kPresent | mask | (star ? kStar : 0));
    if (tile->type == TileDefs::Type::Start) {
      ++starts;
      p.start = cell;
      p.startOut = tile->paths && !tile->paths->empty() ? static_cast<int>((*tile->paths)[0])
                                                        : kNoSide;
    } else if (tile->type == TileDefs::Type::Goal) {
      ++goals;
      p.goal = cell;
    }
  }
  if (starts != 1 || goals != 1) {
    throw std::invalid_argument("a level needs exactly one start and one goal tile (found " +
                                std::to_string(starts) + " and " + std::to_string(goals) + ")");
  }
  p.totalStars = p.starsMatter ? starsPlaced : 0;
  // Turnable tiles can take every orientation, so every orientation needs a kind of its own.
  for (std::size_t k = 1; k < p.kinds.size(); ++k) {
    Kind kind = p.kinds[k];
    if (!kind.rotatable) {
      p.kinds[k].clockwise = static_cast<std::uint8_t>(k);
      continue;
    }
    kind.mask = ClockwiseMask(kind.mask);
    p.kinds[k].clockwise = static_cast<std::uint8_t>(p.InternKind(kind));
  }
  for (const Kind& kind : p.kinds) {
    p.kindInfo.push_back(&kind == &p.kinds[0]
                             ? 0
                             : static_cast<std::uint8_t>(kPresent | kind.mask |
                                                         (kind.star ? kStar : 0)));
  }
  p.bits = std::max(1, static_cast<int>(std::bit_width(p.kinds.size() - 1)));
  p.fieldMask = (std::uint64_t{1} << p.bits) - 1;
  int word = 0;
  int used = 0;
  auto place = [&](int width) {
    if (used + width > 64) {
      ++word;
      used = 0;
    }
    Field field{word, used};
    used += width;
    return field;
  };
  for (std::size_t f = 0; f < p.slots.size(); ++f) {
    p.fields.push_back(place(p.bits));
    p.slotNeighbours.emplace_back();
    for (int n : p.neighbour[p.slots[f]]) {
      if (n >= 0 && p.slotOf[n] >= 0) p.slotNeighbours[f].push_back(p.slotOf[n]);
    }
  }
  if (p.moving) p.ballField = place(9);  // 6 bits of cell, 3 of out side
  p.words = word + 1;
  return p;
}

// The track walk of the board from the ball's tile: complete when it ends on the goal. `touched`
// gets every cell the walk looked at, so a move elsewhere cannot change the answer.
bool Walk(const Problem& p, const std::uint8_t* info, int ball, int out, std::uint64_t& touched,
          int& collect) {
  touched = std::uint64_t{1} << ball;
  collect = 0;
  int tile = ball;
  for (int steps = 0; out != kNoSide; ++steps) {
    const int next = p.neighbour[tile][out];
    if (next < 0 || steps > p.cells) return false;
    touched |= std::uint64_t{1} << next;
    const std::uint8_t nextInfo = info[next];
    const int entry = Opposite(out);
    if (next == p.start || !(nextInfo & kPresent) || !(nextInfo & (1 << entry))) return false;
    const unsigned rest = nextInfo & kSides & ~(1u << entry);
    out = std::popcount(rest) == 1 ? std::countr_zero(rest) : kNoSide;
    tile = next;
    if (tile == ball) return false;
    if (nextInfo & kStar) ++collect;
  }
  return tile == p.goal;
}

bool IsGoal(const Problem& p, const std::uint8_t* info, int ball, int out, std::uint64_t& touched) {
  int collect = 0;
  return Walk(p, info, ball, out, touched, collect) && collect == p.totalStars;
}

template <int W>
struct Key {
  std::array<std::uint64_t, W> w{};
  bool operator==(const Key& o) const {
    std::uint64_t diff = 0;
    for (int i = 0; i < W; ++i) diff |= w[i] ^ o.w[i];
    return diff == 0;
  }
  std::uint64_t Get(Field f, std::uint64_t mask) const { return (w[f.word] >> f.shift) & mask; }
  void Set(Field f, std::uint64_t mask, std::uint64_t value) {
    w[f.word] = (w[f.word] & ~(mask << f.shift)) | (value << f.shift);
  }
  std::uint64_t Hash() const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t word : w) {
      h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 29);
  }
};

template <int W>
class Search {
 public:
  Search(const Problem& p, const SolveOptions& options) : p_(p), options_(options) {}

  SolveResult Run() {
    const auto began = Clock::now();
    SolveResult result;
    Key<W> root;
    for (std::size_t f = 0; f < p_.fields.size(); ++f) {
      root.Set(p_.fields[f], p_.fieldMask, static_cast<std::uint64_t>(p_.initialKinds[f]));
    }
    if (p_.moving) root.Set(p_.ballField, 0x1FF, BallValue(p_.start, p_.startOut));
    std::array<std::uint8_t, kMaxCells> info;
    int ball = 0, out = 0;
    Decode(root, info.data(), ball, out);
    std::uint64_t touched = 0;
    const bool solvedAlready = IsGoal(p_, info.data(), ball, out, touched);
    bool found = solvedAlready;
    bool budgetEnded = false;
    Insert(root, root.Hash(), {0, kNoMove, 0});
    std::vector<Item> current{{root, 0}};
    std::vector<Item> next;
    for (std::uint16_t layer = 0; !found && !budgetEnded && !current.empty(); ++layer) {
      for (std::size_t i = 0; i < current.size(); ++i) {
        const Item item = current[i];
        if (nodes_[item.index].cost != layer) continue;
        if ((++result.states & 1023) == 0 &&
            std::chrono::duration<double>(Clock::now() - began).count() > options_.maxSeconds) {
          budgetEnded = true;
          break;
        }
        if (Expand(item, layer, current, next)) {
          found = true;
          break;
        }
        if (nodes_.size() >= options_.maxStates) {
          budgetEnded = true;
          break;
        }
      }
      current.swap(next);
      next.clear();
    }
    if (found) {
      result.solvable = true;
      result.optimal = true;
      if (!solvedAlready) result.solution = Solution();
      for (const AMove& move : result.solution) result.moves += move.moveBall ? 0 : 1;
    } else {
      result.optimal = !budgetEnded;  // the whole reachable space was seen
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return result;
  }

 private:
  static constexpr std::uint16_t kNoMove = 0xFFFF;

  struct Node {
    std::uint32_t parent;
    std::uint16_t move;
    std::uint16_t cost;
  };
  struct Item {
    Key<W> key;
    std::uint32_t index;
  };
  struct Slot {
    Key<W> key;
    std::uint32_t index1;  // node index + 1; 0 marks a free slot
  };
  struct Child {
    Key<W> key;
    std::uint64_t hash;
    std::uint16_t move;
    bool free;  // a ball step, which costs nothing
  };

  static std::uint64_t BallValue(int cell, int out) {
    return static_cast<std::uint64_t>(cell | out << 6);
  }

  void Decode(const Key<W>& key, std::uint8_t* info, int& ball, int& out) const {
    std::copy(p_.staticInfo.begin(), p_.staticInfo.begin() + p_.cells, info);
    for (std::size_t f = 0; f < p_.fields.size(); ++f) {
      info[p_.slots[f]] = p_.kindInfo[key.Get(p_.fields[f], p_.fieldMask)];
    }
    if (p_.moving) {
      const auto value = static_cast<int>(key.Get(p_.ballField, 0x1FF));
      ball = value & 63;
      out = value >> 6;
    } else {
      ball = p_.start;
      out = p_.startOut;
    }
  }

  // Returns true when a move from `item` completes the level; the solution is then kept.
  bool Expand(const Item& item, std::uint16_t layer, std::vector<Item>& current,
              std::vector<Item>& next) {
    const Key<W>& key = item.key;
    std::array<std::uint8_t, kMaxCells> info;
    int ball = 0, out = 0;
    Decode(key, info.data(), ball, out);
    std::uint64_t touched = 0;
    const bool parentGoal = IsGoal(p_, info.data(), ball, out, touched);
    std::uint64_t scratch = 0;
    // Sliding the last tile straight back only returns to the parent.
    const std::uint16_t lastMove = nodes_[item.index].move;
    const std::uint16_t undo = (lastMove & kTypeMask) == kSlide && lastMove != kNoMove
                                   ? SlideMove(lastMove & 63, (lastMove >> 6) & 63)
                                   : kNoMove;
    int count = 0;

    for (std::size_t f = 0; f < p_.fields.size(); ++f) {
      const int e = p_.slots[f];
      if (info[e] & kPresent) continue;
      for (int nf : p_.slotNeighbours[f]) {
        const int n = p_.slots[nf];
        if (!(info[n] & kPresent)) continue;
        const std::uint16_t move = SlideMove(n, e);
        if (move == undo) continue;
        const Field from = p_.fields[nf];
        const std::uint64_t kind = key.Get(from, p_.fieldMask);
        Child& child = children_[count++];
        child.key = key;
        child.key.w[from.word] ^= kind << from.shift;
        child.key.w[p_.fields[f].word] ^= kind << p_.fields[f].shift;
        child.move = move;
        child.free = false;
        if (p_.moving && ball == n) child.key.Set(p_.ballField, 0x1FF, BallValue(e, out));
        bool goal = parentGoal;
        if (touched & ((std::uint64_t{1} << e) | (std::uint64_t{1} << n))) {
          info[e] = info[n];
          info[n] = 0;
          goal = IsGoal(p_, info.data(), ball == n ? e : ball, out, scratch);
          info[n] = info[e];
          info[e] = 0;
        }
        if (goal) return Finish(item.index, move);
      }
    }

    for (std::size_t f = 0; f < p_.fields.size(); ++f) {
      const int c = p_.slots[f];
      const std::uint64_t kind = key.Get(p_.fields[f], p_.fieldMask);
      const std::uint64_t turned = p_.kinds[kind].clockwise;
      if (kind == 0 || !p_.kinds[kind].rotatable || turned == kind) continue;
      Child& child = children_[count++];
      child.key = key;
      child.key.Set(p_.fields[f], p_.fieldMask, turned);
      child.move = TurnMove(c);
      child.free = false;
      const int childOut = ball == c && out != kNoSide ? ClockwiseSide(out) : out;
      if (p_.moving && ball == c) child.key.Set(p_.ballField, 0x1FF, BallValue(c, childOut));
      bool goal = parentGoal;
      if (touched & (std::uint64_t{1} << c)) {
        const std::uint8_t before = info[c];
        info[c] = p_.kindInfo[turned];
        goal = IsGoal(p_, info.data(), ball, childOut, scratch);
        info[c] = before;
      }
      if (goal) return Finish(item.index, child.move);
    }

    if (p_.moving && out != kNoSide) {
      // The ball may roll on only over a joined track, never onto a tile it would leave by no
      // side, and in star levels never over a star it would take away from the finished track.
      const int n = p_.neighbour[ball][out];
      const int entry = Opposite(out);
      if (n >= 0 && n != p_.start && (info[n] & kPresent) && (info[n] & (1 << entry))) {
        const unsigned rest = info[n] & kSides & ~(1u << entry);
        const int nextOut = std::popcount(rest) == 1 ? std::countr_zero(rest) : kNoSide;
        const bool dies = nextOut == kNoSide && n != p_.goal;
        const bool takesStar = p_.starsMatter && (info[n] & kStar);
        if (!dies && !takesStar) {
          Child& child = children_[count++];
          child.key = key;
          child.key.Set(p_.ballField, 0x1FF, BallValue(n, nextOut));
          child.move = kBallStep;
          child.free = true;
        }
      }
    }

    // Hash every child and fetch its table slot ahead, so the lookups' cache misses overlap.
    const std::size_t mask = table_.size() - 1;
    for (int i = 0; i < count; ++i) {
      children_[i].hash = children_[i].key.Hash();
      __builtin_prefetch(&table_[children_[i].hash & mask]);
    }
    for (int i = 0; i < count; ++i) {
      const Child& child = children_[i];
      const std::uint16_t cost = child.free ? layer : static_cast<std::uint16_t>(layer + 1);
      const std::uint32_t index = Insert(child.key, child.hash, {item.index, child.move, cost});
      if (index == nodes_.size() - 1 && fresh_) {
        (child.free ? current : next).push_back({child.key, index});
      } else if (child.free && nodes_[index].cost > layer) {
        nodes_[index] = {item.index, child.move, layer};
        current.push_back({child.key, index});
      }
    }
    return false;
  }

  bool Finish(std::uint32_t parent, std::uint16_t move) {
    finalParent_ = parent;
    finalMove_ = move;
    return true;
  }

  // The node of `key`, added when new (then `fresh_` is set).
  std::uint32_t Insert(const Key<W>& key, std::uint64_t hash, Node node) {
    if ((nodes_.size() + 1) * 10 > table_.size() * 7) Grow();
    std::size_t slot = hash & (table_.size() - 1);
    while (table_[slot].index1 != 0) {
      if (table_[slot].key == key) {
        fresh_ = false;
        return table_[slot].index1 - 1;
      }
      slot = (slot + 1) & (table_.size() - 1);
    }
    nodes_.push_back(node);
    table_[slot] = {key, static_cast<std::uint32_t>(nodes_.size())};
    fresh_ = true;
    return static_cast<std::uint32_t>(nodes_.size() - 1);
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(table_);
    table_.assign(old.empty() ? 4096 : old.size() * 2, Slot{});
    const std::size_t mask = table_.size() - 1;
    for (const Slot& entry : old) {
      if (entry.index1 == 0) continue;
      std::size_t slot = entry.key.Hash() & mask;
      while (table_[slot].index1 != 0) slot = (slot + 1) & mask;
      table_[slot] = entry;
    }
  }

  std::vector<AMove> Solution() const {
    std::vector<std::uint16_t> moves{finalMove_};
    for (std::uint32_t index = finalParent_; index != 0; index = nodes_[index].parent) {
      moves.push_back(nodes_[index].move);
    }
    std::reverse(moves.begin(), moves.end());
    std::vector<AMove> solution;
    for (std::uint16_t move : moves) {
      AMove record;
      if ((move & kTypeMask) == kBallStep) {
        record.moveBall = true;
      } else {
        const int from = (move & kTypeMask) == kTurn ? move & 63 : (move >> 6) & 63;
        record.fromPosition = CellPos::FromIndex(from, p_.size);
        record.toPosition = CellPos::FromIndex(move & 63, p_.size);
      }
      solution.push_back(record);
    }
    return solution;
  }

  const Problem& p_;
  const SolveOptions& options_;
  std::vector<Node> nodes_;
  std::vector<Slot> table_;
  // Enough for every slide, turn and ball step of a 64-cell board.
  std::array<Child, 4 * kMaxCells + kMaxCells + 1> children_;
  bool fresh_ = false;
  std::uint32_t finalParent_ = 0;
  std::uint16_t finalMove_ = 0;
};

template <int W>
SolveResult RunSearch(const Problem& p, const SolveOptions& options) {
  return Search<W>(p, options).Run();
}

}  // namespace

SolveResult Solver::Solve(const Level& level, const SolveOptions& options) {
  const Problem p = BuildProblem(level);
  switch (p.words) {
    case 1: return RunSearch<1>(p, options);
    case 2: return RunSearch<2>(p, options);
    case 3: return RunSearch<3>(p, options);
    case 4: return RunSearch<4>(p, options);
    case 5: return RunSearch<5>(p, options);
    case 6: return RunSearch<6>(p, options);
    case 7: return RunSearch<7>(p, options);
    case 8: return RunSearch<8>(p, options);
    default: throw std::invalid_argument("too many distinct tiles to search this board");
  }
}

}  // namespace tarvex::LevelGenerate
