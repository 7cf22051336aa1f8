#include "generator/Solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/level/BoardRules.h"
#include "core/level/BoardState.h"
#include "core/level/TileDefs.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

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

// The one side left in `rest`, or none when zero or several remain.
constexpr int OnlySide(unsigned rest) {
  return rest != 0 && (rest & (rest - 1)) == 0 ? std::countr_zero(rest) : kNoSide;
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
std::uint16_t SlideMove(int from, int to) {
  return static_cast<std::uint16_t>(kSlide | from << 6 | to);
}
std::uint16_t TurnMove(int cell) { return static_cast<std::uint16_t>(kTurn | cell); }

// Everything about a level that never changes during the search.
struct Problem {
  int size = 0;
  int cells = 0;
  int start = -1;
  int goal = -1;
  int startOut = kNoSide;
  int goalOut = kNoSide;
  bool moving = false;
  bool starsMatter = false;
  int totalStars = 0;
  std::array<std::uint8_t, kMaxCells> staticInfo{};
  std::array<int, kMaxCells> slotOf{};  // field of a cell that can hold a movable tile, else -1
  std::vector<int> slots;               // cell of each field
  std::uint64_t slotCells = 0;          // cells that can hold a movable tile, as a board of bits
  std::array<int, 4> delta{};           // cell number step to the neighbour on each side
  std::array<std::uint64_t, 4> hasNeighbour{};  // cells with a neighbour on each side
  // A board of bits moved by minus the step on each side, as two shifts (one of them 0), so
  // finding the cells behind a set needs no branch.
  std::array<int, 4> backRight{};
  std::array<int, 4> backLeft{};
  // Where each cell's field starts in the key (word * 64 + shift), or kFixedCell.
  static constexpr std::uint16_t kFixedCell = 0xFFFF;
  std::array<std::uint16_t, kMaxCells> cellBit{};
  bool anyTurnable = false;
  std::array<std::array<int, 4>, kMaxCells> neighbour{};  // by side; -1 off the board
  std::vector<Kind> kinds;                                // 0 is the empty cell
  std::array<std::uint8_t, 128> kindInfo{};  // a mask, a star and turnability make 65 kinds
  std::vector<int> initialKinds;             // per field
  int bits = 1;
  std::uint64_t fieldMask = 1;
  std::vector<Field> fields;
  Field ballField;
  // Per word of the key: a bit at the start of each tile field in it, and the cell of the field
  // starting at each bit (a table, since dividing by the field width is slow).
  std::array<std::uint64_t, 8> fieldStarts{};
  std::array<std::array<std::uint8_t, 64>, 8> cellAt{};
  int words = 1;
  int maxChildren = 1;                // the most children one state can have
  std::vector<AMove> recordedMoves;   // the record's own solution, if it carries one
  std::optional<BoardState> initial;  // the board the recorded solution is checked on
  // Moving levels played in real time: at most this many moves before each ball step (0: any).
  int moveLimit = 0;
  Field counterField;
  std::uint64_t counterMask = 0;

  int InternKind(Kind kind) {
    for (std::size_t k = 1; k < kinds.size(); ++k) {
      if (kinds[k] == kind) return static_cast<int>(k);
    }
    kinds.push_back(kind);
    return static_cast<int>(kinds.size() - 1);
  }
};

std::uint8_t MaskOf(const TileP& tile, int cell) {
  std::uint8_t mask = 0;
  if (tile.paths) {
    for (TileDefs::Path path : *tile.paths) {
      const int side = static_cast<int>(path);
      if (side < 0 || side > 3) {
        throw std::invalid_argument("cell " + std::to_string(cell) + " has an unknown side " +
                                    std::to_string(side));
      }
      mask |= static_cast<std::uint8_t>(1 << side);
    }
  }
  return mask;
}

// The four neighbours of every cell, and the cell sets that have one on each side.
void AddNeighbours(Problem& p) {
  static constexpr std::array<std::array<int, 2>, 4> offsets = {{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
  for (int cell = 0; cell < p.cells; ++cell) {
    for (int side = 0; side < 4; ++side) {
      const int x = cell % p.size + offsets[side][0];
      const int y = cell / p.size + offsets[side][1];
      const bool off = x < 0 || y < 0 || x >= p.size || y >= p.size;
      p.neighbour[cell][side] = off ? -1 : y * p.size + x;
      if (!off) p.hasNeighbour[side] |= std::uint64_t{1} << cell;
    }
  }
  p.delta = {p.size, -p.size, -1, 1};
  for (int side = 0; side < 4; ++side) {
    p.backRight[side] = std::max(0, p.delta[side]);
    p.backLeft[side] = std::max(0, -p.delta[side]);
  }
}

// The side a start or goal tile leaves by, if it has one.
int FirstSide(const TileP& tile) {
  return tile.paths && !tile.paths->empty() ? static_cast<int>((*tile.paths)[0]) : kNoSide;
}

// Reads every cell of the record: movable tiles and free cells become the key's fields, the rest
// the fixed board. Counts what a level must have exactly one of, and the stars.
struct CellCounts {
  int starts = 0;
  int goals = 0;
  int stars = 0;
};

CellCounts ReadCells(const Level& level, Problem& p) {
  CellCounts counts;
  const std::vector<bool> counted =
      level.maps ? BoardRules::CountedStars(*level.maps) : std::vector<bool>{};
  const auto addField = [&p](int cell, int kind) {
    p.slotOf[cell] = static_cast<int>(p.slots.size());
    p.slots.push_back(cell);
    p.initialKinds.push_back(kind);
  };
  for (int cell = 0; cell < p.cells; ++cell) {
    const bool inRecord = level.maps && cell < static_cast<int>(level.maps->size());
    const TileP* tile = inRecord ? &(*level.maps)[cell] : nullptr;
    if (tile && (static_cast<int>(tile->type) < 0 || static_cast<int>(tile->type) > 4)) {
      throw std::invalid_argument("cell " + std::to_string(cell) + " has an unknown type " +
                                  std::to_string(static_cast<int>(tile->type)));
    }
    if (!tile || tile->type == TileDefs::Type::None) {
      addField(cell, 0);
      continue;
    }
    bool star = false;
    if (counted.size() > static_cast<std::size_t>(cell) &&
        counted[static_cast<std::size_t>(cell)]) {
      ++counts.stars;
      star = p.starsMatter;
    }
    const std::uint8_t mask = MaskOf(*tile, cell);
    if (tile->type == TileDefs::Type::Normal) {
      addField(cell, p.InternKind({mask, star, tile->canRotate, 0}));
      continue;
    }
    p.staticInfo[cell] = static_cast<std::uint8_t>(kPresent | mask | (star ? kStar : 0));
    if (tile->type == TileDefs::Type::Start) {
      ++counts.starts;
      p.start = cell;
      p.startOut = FirstSide(*tile);
    } else if (tile->type == TileDefs::Type::Goal) {
      ++counts.goals;
      p.goal = cell;
      p.goalOut = FirstSide(*tile);
    }
  }
  return counts;
}

// Turnable tiles can take every orientation, so every orientation needs a kind of its own.
void AddTurnedKinds(Problem& p) {
  for (std::size_t k = 1; k < p.kinds.size(); ++k) {
    Kind kind = p.kinds[k];
    if (!kind.rotatable) {
      p.kinds[k].clockwise = static_cast<std::uint8_t>(k);
      continue;
    }
    kind.mask = ClockwiseMask(kind.mask);
    p.kinds[k].clockwise = static_cast<std::uint8_t>(p.InternKind(kind));
  }
}

// Turnable kinds are numbered from the top half of the field's range, so a field's top bit
// alone tells a turnable tile and the turns are found without visiting every field.
void NumberKinds(Problem& p) {
  int fixedKinds = 0;
  int turnableKinds = 0;
  for (std::size_t k = 1; k < p.kinds.size(); ++k)
    ++(p.kinds[k].rotatable ? turnableKinds : fixedKinds);
  p.anyTurnable = turnableKinds > 0;
  const int half = std::max(std::bit_width(static_cast<unsigned>(fixedKinds)),
                            std::bit_width(static_cast<unsigned>(std::max(0, turnableKinds - 1))));
  p.bits = p.anyTurnable ? half + 1 : std::max(1, half);
  std::vector<int> number(p.kinds.size(), 0);
  int nextFixed = 1;
  int nextTurnable = 1 << half;
  for (std::size_t k = 1; k < p.kinds.size(); ++k) {
    number[k] = p.kinds[k].rotatable ? nextTurnable++ : nextFixed++;
  }
  std::vector<Kind> kinds(static_cast<std::size_t>(p.anyTurnable ? nextTurnable : nextFixed));
  for (std::size_t k = 1; k < p.kinds.size(); ++k) {
    Kind kind = p.kinds[k];
    kind.clockwise = static_cast<std::uint8_t>(number[kind.clockwise]);
    kinds[number[k]] = kind;
    p.kindInfo[number[k]] =
        static_cast<std::uint8_t>(kPresent | kind.mask | (kind.star ? kStar : 0));
  }
  p.kinds = std::move(kinds);
  for (int& kind : p.initialKinds) kind = number[kind];
  p.fieldMask = (std::uint64_t{1} << p.bits) - 1;
}

// Packs the fields into the key's words, none split between two, then the ball and the count of
// moves since its last step.
void LayOutKey(Problem& p, const SolveOptions& options) {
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
  p.cellBit.fill(Problem::kFixedCell);
  for (std::size_t f = 0; f < p.slots.size(); ++f) {
    const Field field = place(p.bits);
    p.fields.push_back(field);
    if (field.word < 8) {
      p.cellAt[field.word][field.shift] = static_cast<std::uint8_t>(p.slots[f]);
      p.fieldStarts[field.word] |= std::uint64_t{1} << field.shift;
    }
    p.cellBit[p.slots[f]] = static_cast<std::uint16_t>(field.word * 64 + field.shift);
    p.slotCells |= std::uint64_t{1} << p.slots[f];
  }
  if (p.moving) p.ballField = place(9);  // 6 bits of cell, 3 of out side
  p.moveLimit = p.moving ? std::max(0, options.maxMovesPerBallStep) : 0;
  if (p.moveLimit > 0) {
    const int width = static_cast<int>(std::bit_width(static_cast<unsigned>(p.moveLimit)));
    p.counterField = place(width);
    p.counterMask = (std::uint64_t{1} << width) - 1;
  }
  p.words = word + 1;
}

// Four slides into each free cell, a turn of each turnable tile and a ball step.
int MaxChildren(const Problem& p) {
  int children = 1;
  for (int kind : p.initialKinds) {
    if (kind == 0) children += 4;
    if (p.kinds[kind].rotatable) ++children;
  }
  return children;
}

Problem BuildProblem(const Level& level, const SolveOptions& options) {
  if (level.size < 1 || level.size > 8) {
    throw std::invalid_argument("board size " + std::to_string(level.size) + " is outside 1..8");
  }
  Problem p;
  p.size = level.size;
  p.cells = level.size * level.size;
  p.moving = level.moveBall;
  p.starsMatter = level.mode == Level::LevelMode::Star;
  p.slotOf.fill(-1);
  p.kinds.push_back(Kind{});
  AddNeighbours(p);
  const CellCounts counts = ReadCells(level, p);
  if (level.moves) {
    p.recordedMoves = *level.moves;
    p.initial = BoardState::FromLevel(level);
  }
  if (counts.starts != 1 || counts.goals != 1) {
    throw std::invalid_argument("a level needs exactly one start and one goal tile (found " +
                                std::to_string(counts.starts) + " and " +
                                std::to_string(counts.goals) + ")");
  }
  p.totalStars = p.starsMatter ? counts.stars : 0;
  AddTurnedKinds(p);
  NumberKinds(p);
  LayOutKey(p, options);
  p.maxChildren = MaxChildren(p);
  return p;
}

struct WalkResult {
  bool complete = false;
  int collect = 0;
  std::uint64_t touched = 0;  // every cell the walk looked at: a move elsewhere changes nothing
  int last = 0;               // the last tile the track reached
  int lastOut = kNoSide;      // and the side it leaves that tile by
};

// The track walk of the board from the ball's tile: complete when it ends on the goal. `infoAt`
// gives the info byte of a cell.
template <typename InfoAt>
WalkResult WalkWith(const Problem& p, const InfoAt& infoAt, int ball, int out) {
  WalkResult walk;
  walk.touched = std::uint64_t{1} << ball;
  walk.last = ball;
  walk.lastOut = out;
  for (int steps = 0; out != kNoSide; ++steps) {
    const int next = p.neighbour[walk.last][out];
    if (next < 0 || steps > p.cells) return walk;
    walk.touched |= std::uint64_t{1} << next;
    const std::uint8_t nextInfo = infoAt(next);
    const int entry = Opposite(out);
    if (next == p.start || !(nextInfo & kPresent) || !(nextInfo & (1 << entry))) return walk;
    if (next == ball) return walk;
    out = OnlySide(nextInfo & kSides & ~(1u << entry));
    walk.last = next;
    walk.lastOut = out;
    if (nextInfo & kStar) ++walk.collect;
  }
  walk.complete = walk.last == p.goal;
  return walk;
}

WalkResult Walk(const Problem& p, const std::uint8_t* info, int ball, int out) {
  return WalkWith(
      p, [info](int cell) { return info[cell]; }, ball, out);
}

bool IsGoal(const Problem& p, const WalkResult& walk) {
  return walk.complete && walk.collect == p.totalStars;
}

bool IsGoal(const Problem& p, const std::uint8_t* info, int ball, int out) {
  return IsGoal(p, Walk(p, info, ball, out));
}

// How far the track is from finished, for the search that runs when the exact one ran out of
// budget: the distance from where the track stops to the cell in front of the goal, plus the
// stars still missing. Not a bound; it only steers.
int Distance(const Problem& p, const WalkResult& walk) {
  const int missing = p.totalStars - walk.collect;
  if (walk.complete) return 2 * missing;
  int from = walk.lastOut == kNoSide ? -1 : p.neighbour[walk.last][walk.lastOut];
  int penalty = 1;
  if (from < 0) {
    from = walk.last;
    penalty = 3;
  }
  const int entry = p.goalOut == kNoSide ? -1 : p.neighbour[p.goal][p.goalOut];
  const int target = entry < 0 ? p.goal : entry;
  return std::abs(from % p.size - target % p.size) + std::abs(from / p.size - target / p.size) +
         penalty + 2 * missing;
}

// Plays a recorded solution by the board's rules; true when every move is allowed and the last
// one finishes the track (with every star, where stars matter).
bool ReplaySolves(const Problem& p, const std::vector<AMove>& moves) {
  if (moves.empty() || !p.initial) return false;
  BoardState s = *p.initial;
  int sinceStep = 0;
  for (const AMove& move : moves) {
    if (move.moveBall) {
      sinceStep = 0;
      if (!p.moving || !BoardRules::StepBall(s)) return false;
      continue;
    }
    if (p.moveLimit > 0 && ++sinceStep > p.moveLimit) return false;
    // The search plays on past a finished track only to pick up stars; so does the check.
    s.status = BoardDefs::LevelStatus::Playing;
    if (!BoardRules::Play(s, move)) return false;
  }
  const BoardRules::Walk walk = BoardRules::WalkFromBall(s);
  return !moves.back().moveBall && walk.complete && (!p.starsMatter || walk.stars == p.totalStars);
}

// Storage for the big tables, probed at random: large ones are mapped straight from the system,
// on huge pages where it offers them (which spares a page walk on almost every probe), and
// unmapped when freed, so a search's memory leaves the process with it rather than staying in
// the heap of its thread.
template <typename T>
struct TableAllocator {
  using value_type = T;
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;

  TableAllocator() = default;
  template <typename U>
  TableAllocator(const TableAllocator<U>&) {}

  T* allocate(std::size_t n) {
#ifdef MADV_HUGEPAGE
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kHugePage) {
      // Mapped one huge page larger, then cut to a huge page boundary at both ends.
      const std::size_t rounded = Rounded(bytes);
      void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped == MAP_FAILED) throw std::bad_alloc();
      const auto start = reinterpret_cast<std::uintptr_t>(mapped);
      const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
      if (aligned > start) munmap(mapped, aligned - start);
      if (const std::uintptr_t tail = start + kHugePage - aligned; tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
      }
      madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);  // only advice
      return reinterpret_cast<T*>(aligned);
    }
#endif
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* memory, std::size_t n) {
#ifdef MADV_HUGEPAGE
    if (n * sizeof(T) >= kHugePage) {
      munmap(memory, Rounded(n * sizeof(T)));
      return;
    }
#endif
    std::allocator<T>().deallocate(memory, n);
  }
  // Growing a buffer leaves the new elements uninitialised (for these, no work at all): the
  // search writes every one before it reads it.
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const TableAllocator<U>&) const {
    return true;
  }

 private:
  static std::size_t Rounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
  }
};

template <int W>
struct Key {
  std::array<std::uint64_t, W> w;  // left uninitialised in the buffers, which write it first
  bool operator==(const Key& o) const {
    std::uint64_t diff = 0;
    for (int i = 0; i < W; ++i) diff |= w[i] ^ o.w[i];
    return diff == 0;
  }
  std::uint64_t Get(Field f, std::uint64_t mask) const { return (w[f.word] >> f.shift) & mask; }
  void Set(Field f, std::uint64_t mask, std::uint64_t value) {
    w[f.word] = (w[f.word] & ~(mask << f.shift)) | (value << f.shift);
  }
  // Only the top bits are used (slot and tag), and a product's top bits depend on every bit
  // below them, so one multiply a word mixes enough.
  std::uint64_t Hash() const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t word : w) h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    return h;
  }
};

// A state in the store: its key, and how it was first reached (in the guided search, how it was
// reached most cheaply so far).
// What a state knows of its board besides its key, handed from parent to child so that an
// expansion need not work it out again.
struct BoardFacts {
  // The cells its track walk looks at (a few more after ball steps): a move elsewhere cannot
  // finish the track, and the walk is not made again for it.
  std::uint64_t touched;
  std::uint64_t blank;  // its free cells
};

template <int W>
struct SearchNode {
  Key<W> key;
  BoardFacts facts;
  std::uint32_t parent;
  std::uint16_t move;
  std::uint16_t cost;
};

// A slot of the store's table: the state's node in the low bits, as many as the search's budget
// needs, and above them the bits of the key's hash just below those that chose the home slot.
// A probe reads a node's key only where those match, so the table stays small and dense
// whatever the size of the keys. All ones marks a free slot (no node has every index bit set).
using TableSlot = std::uint32_t;
constexpr TableSlot kFreeSlot = ~TableSlot{0};

// What the kept buffers of every thread take together, and the most they may: each core
// keeping the buffers of its largest search would hold hundreds of megabytes in a catalogue
// check, so only the first few big ones are kept.
std::atomic<std::size_t> keptByAll{0};
constexpr std::size_t kKeptBytes = std::size_t{96} << 20;

// The big buffers of a search, kept by a thread from one search to the next where the budget
// above allows, so a thread that solves level after level (the catalogue build, a benchmark)
// stops paying for fresh, zeroed memory each time.
// A thread keeps the buffers of one key width at a time: a search of another width frees the
// last one's first, so those of every width never pile up in one thread.
struct KeptBuffers {
  virtual void Release() = 0;

 protected:
  ~KeptBuffers() = default;
};

thread_local KeptBuffers* lastUsed = nullptr;  // the buffers this thread kept last

template <int W>
struct Workspace final : KeptBuffers {
  template <typename T>
  using Buffer = std::vector<T, TableAllocator<T>>;

  Buffer<TableSlot> table, spareTable;
  Buffer<SearchNode<W>> nodes;
  std::size_t nodesTouched = 0;  // the most nodes any search stored: what is mapped in
  std::size_t kept = 0;          // this workspace's share of keptByAll

  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  ~Workspace() { keptByAll -= kept; }

  void Release() override {
    Buffer<TableSlot>().swap(table);
    Buffer<TableSlot>().swap(spareTable);
    Buffer<SearchNode<W>>().swap(nodes);
    nodesTouched = 0;
    keptByAll -= kept;
    kept = 0;
  }

  void Trim() {
    nodesTouched = std::max(nodesTouched, nodes.size());
    const std::size_t bytes = (table.capacity() + spareTable.capacity()) * sizeof(TableSlot) +
                              nodesTouched * sizeof(SearchNode<W>);
    keptByAll -= kept;
    kept = 0;
    std::size_t others = keptByAll.load();
    do {
      if (others + bytes > kKeptBytes) {
        Release();
        return;
      }
    } while (!keptByAll.compare_exchange_weak(others, others + bytes));
    kept = bytes;
  }
};

template <int W>
class Search {
 public:
  Search(const Problem& p, const SolveOptions& options, Workspace<W>& workspace)
      : p_(p), options_(options), ws_(workspace) {}
  ~Search() {
    nodes_.resize(stored_);
    ws_.Trim();
  }

  SolveResult Run() {
    began_ = Clock::now();
    SolveResult result;
    for (std::size_t f = 0; f < p_.fields.size(); ++f) {
      root_.Set(p_.fields[f], p_.fieldMask, static_cast<std::uint64_t>(p_.initialKinds[f]));
    }
    if (p_.moving) root_.Set(p_.ballField, 0x1FF, BallValue(p_.start, p_.startOut));
    std::array<std::uint8_t, kMaxCells> info;
    int ball = 0, out = 0;
    Decode(root_, info.data(), ball, out);
    if (IsGoal(p_, info.data(), ball, out)) {
      result.solvable = result.optimal = true;
    } else {
      // The exact search gets most of the budget; what is left goes to a guided search that
      // finds some solution where the shortest one is out of reach.
      const bool guided = options_.guidedFallback;
      const std::size_t kept = guided ? options_.maxStates / 4 : 0;
      const bool found =
          Exact(result, options_.maxStates - kept, options_.maxSeconds * (guided ? 0.75 : 1.0));
      if (found) {
        result.solvable = result.optimal = true;
        result.solution = Solution();
      } else if (budgetEnded_) {
        std::vector<AMove> best;
        if (guided && Guided(result, kept, options_.maxSeconds)) best = Solution();
        // A guided search that saw every state without a finish has proven there is none.
        result.optimal = guided && best.empty() && !budgetEnded_;
        if (ReplaySolves(p_, p_.recordedMoves) &&
            (best.empty() || MoveCount(p_.recordedMoves) < MoveCount(best))) {
          best = p_.recordedMoves;
        }
        result.solvable = !best.empty();
        result.solution = std::move(best);
      } else {
        result.optimal = true;  // the whole reachable space was seen
      }
    }
    result.moves = MoveCount(result.solution);
    result.seconds = Elapsed();
    return result;
  }

 private:
  static constexpr std::uint16_t kNoMove = 0xFFFF;
  static constexpr int kMaxChildren = 4 * kMaxCells + kMaxCells + 1;
  // Expansions whose children wait for their table slots before they are looked up.
  static constexpr int kDepth = 4;
  static_assert(std::has_single_bit(unsigned{kDepth}), "batches are numbered by a mask");
  static constexpr std::size_t kNever = ~std::size_t{0};
  static constexpr std::size_t kGuideWeight = 10;
  // The largest table: a slot's tag comes from the 32 bits of the hash below the slot number's.
  // Budgets are cut to what it holds.
  static constexpr std::size_t kLargestTable = std::size_t{1} << 31;
  static constexpr std::size_t kMostStates = kLargestTable / 20 * 11 - (kDepth + 1) * kMaxChildren;

  using Node = SearchNode<W>;
  // The table as a run of lookups sees it, read once: as far as the compiler knows, adding a
  // node could change the table's own fields, and every lookup would read them again.
  struct TableView {
    TableSlot* slots;
    std::size_t mask;
    int shift;
    int tagShift;  // brings the hash's tag bits to the top of a slot
    std::uint32_t nodeMask;

    TableSlot Tag(std::uint64_t hash) const {
      return static_cast<TableSlot>(hash >> tagShift) & ~nodeMask;
    }
  };
  struct Child {
    Key<W> key;
    BoardFacts facts;
    std::uint64_t hash;
    std::uint16_t move;
    bool free;  // a ball step, which costs nothing
  };

  static std::uint64_t BallValue(int cell, int out) {
    return static_cast<std::uint64_t>(cell | out << 6);
  }

  static int MoveCount(const std::vector<AMove>& moves) {
    return static_cast<int>(std::count_if(moves.begin(), moves.end(),
                                          [](const AMove& move) { return !move.moveBall; }));
  }

  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - began_).count(); }

  // Counts one expansion; false once the time is up (the clock is read now and then).
  bool Tick(SolveResult& result, double seconds) {
    if ((++result.states & 1023) == 0 && Elapsed() > seconds) budgetEnded_ = true;
    return !budgetEnded_;
  }

  void Reset(std::size_t limit) {
    limit_ = std::min(limit, kMostStates);
    stored_ = 0;
    // The whole budget at once: mapped memory costs nothing until it is touched, and the nodes
    // are never copied to a larger buffer (which would hold both for a moment).
    nodes_.reserve(limit_ + (kDepth + 1) * kMaxChildren);
    nodes_.resize(nodes_.capacity());  // uninitialised: a count of the stored ones is kept
    room_ = nodes_.size();
    nodeMask_ = (std::uint32_t{1} << std::bit_width(room_)) - 1;
    table_.clear();
    first_ = 0;
    waiting_ = 0;
    ringEnd_ = 0;
    budgetEnded_ = false;
    int ball = 0, out = 0;
    BallOf(root_, ball, out);
    Insert(root_, root_.Hash(), {WalkKey(root_, ball, out).touched, BlankCells(root_)}, 0, kNoMove,
           0);
  }

  // Breadth-first by move count. Each layer is first closed under ball steps, which cost
  // nothing, and only then are its slides and turns made, so every state is first met at its
  // true cost and no stored cost ever needs lowering: the first finished track is a shortest one.
  // The children of the last few expansions wait for their table slots to arrive in the cache;
  // the store's limit still ends the search at the very expansion where it would if every child
  // were looked up at once.
  bool Exact(SolveResult& result, std::size_t maxStates, double seconds) {
    Reset(maxStates);
    stopTick_ = stored_ >= limit_ ? 1 : kNever;
    // The store is the queue: each layer is the run of nodes added after the one before.
    std::size_t begin = 0;
    for (std::uint16_t layer = 0; begin < stored_; ++layer) {
      if (p_.moving) RollOn(begin, layer, result.states);
      const std::size_t end = stored_;
      for (std::size_t i = begin; i < end; ++i) {
        if (!Tick(result, seconds)) {
          InsertWaiting(layer);
          StoppedEarlier(result, result.states);
          return false;
        }
        if (Expand(static_cast<std::uint32_t>(i), layer, result.states)) {
          InsertWaiting(layer);
          return !StoppedEarlier(result, result.states);
        }
        if (StoppedEarlier(result, result.states + 1)) return false;
      }
      InsertWaiting(layer);
      if (StoppedEarlier(result, result.states + 1)) return false;
      begin = end;
    }
    return false;
  }

  // Adds to the layer from `begin` every state its ball can roll on to, in batches whose table
  // slots are fetched before they are looked up. Rolling on never finishes a track that was not
  // finished. A full store ends the closure early; the search then stops after the next
  // expansion, as it does when the store fills up while children are added.
  void RollOn(std::size_t begin, std::uint16_t layer, std::size_t tick) {
    constexpr int kBatch = 16;
    std::array<Child, kBatch> children;
    std::array<std::uint32_t, kBatch> parents;
    for (std::size_t i = begin; i < stored_ && stopTick_ == kNever;) {
      if (Full(kBatch)) Grow();
      int count = 0;
      for (const std::size_t end = std::min(stored_, i + kBatch); i < end; ++i) {
        Child& child = children[count];
        if (!BallStep(nodes_[i].key, nodes_[i].facts, child)) continue;
        __builtin_prefetch(&table_[child.hash >> shift_]);
        parents[count++] = static_cast<std::uint32_t>(i);
      }
      for (int c = 0; c < count; ++c) {
        Insert(children[c].key, children[c].hash, children[c].facts, parents[c], kBallStep, layer);
      }
      if (stored_ >= limit_) stopTick_ = tick + 1;
    }
  }

  // True when the store reached its limit in time to stop the search before expansion `tick`
  // (counted from 1); the count of expanded states is then set to where it stopped.
  bool StoppedEarlier(SolveResult& result, std::size_t tick) {
    if (stopTick_ >= tick) return false;
    result.states = stopTick_;
    budgetEnded_ = true;
    return true;
  }

  // Best-first on moves made plus the track's distance from finished, weighted so that progress
  // of the track counts far more than short solutions.
  bool Guided(SolveResult& result, std::size_t maxStates, double seconds) {
    Reset(maxStates);
    std::vector<std::vector<std::uint32_t>> buckets(1, {0});
    std::size_t lowest = 0;
    std::array<std::uint8_t, kMaxCells> info;
    while (lowest < buckets.size()) {
      if (buckets[lowest].empty()) {
        ++lowest;
        continue;
      }
      const std::uint32_t at = buckets[lowest].back();
      buckets[lowest].pop_back();
      if (!Tick(result, seconds)) return false;
      const Key<W> key = nodes_[at].key;  // inserting may move the nodes
      std::uint16_t goalMove = kNoMove;
      Child* children = ring_.data();
      const BoardFacts facts = nodes_[at].facts;
      int count = MakeChildren(key, nodes_[at].move, facts, View(), children, goalMove, false);
      if (count < 0) return Finish(at, goalMove);
      if (BallStep(key, facts, children[count])) ++count;
      const std::uint16_t cost = nodes_[at].cost;
      for (int i = 0; i < count; ++i) {
        const Child& child = children[i];
        const auto childCost = static_cast<std::uint16_t>(cost + (child.free ? 0 : 1));
        const std::uint32_t index =
            Insert(child.key, child.hash, child.facts, at, child.move, childCost);
        if (!fresh_) {
          Node& known = nodes_[index];
          if (known.cost <= childCost) continue;
          known.parent = at;
          known.move = child.move;
          known.cost = childCost;
        }
        int ball = 0, out = 0;
        Decode(child.key, info.data(), ball, out);
        const std::size_t f =
            childCost + kGuideWeight * Distance(p_, Walk(p_, info.data(), ball, out));
        if (f >= buckets.size()) buckets.resize(f + 1);
        buckets[f].push_back(index);
        lowest = std::min(lowest, f);
      }
      if (stored_ >= limit_) {
        budgetEnded_ = true;
        return false;
      }
    }
    return false;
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

  std::uint8_t InfoAt(const Key<W>& key, int cell) const {
    const unsigned bit = p_.cellBit[cell];
    return bit == Problem::kFixedCell ? p_.staticInfo[cell]
                                      : p_.kindInfo[(key.w[bit >> 6] >> (bit & 63)) & p_.fieldMask];
  }

  WalkResult WalkKey(const Key<W>& key, int ball, int out) const {
    return WalkWith(
        p_, [&](int cell) { return InfoAt(key, cell); }, ball, out);
  }

  void BallOf(const Key<W>& key, int& ball, int& out) const {
    if (p_.moving) {
      const auto value = static_cast<int>(key.Get(p_.ballField, 0x1FF));
      ball = value & 63;
      out = value >> 6;
    } else {
      ball = p_.start;
      out = p_.startOut;
    }
  }

  // The free cells of a key, as a board of bits.
  std::uint64_t BlankCells(const Key<W>& key) const {
    std::uint64_t blank = 0;
    for (int word = 0; word < W && word < 8; ++word) {
      const std::uint64_t starts = p_.fieldStarts[word];
      // A bit at the start of every field of this word that holds a tile.
      std::uint64_t occupied = 0;
      for (int bit = 0; bit < p_.bits; ++bit) occupied |= (key.w[word] >> bit) & starts;
      for (std::uint64_t empty = starts & ~occupied; empty != 0; empty &= empty - 1) {
        blank |= std::uint64_t{1} << p_.cellAt[word][std::countr_zero(empty)];
      }
    }
    return blank;
  }

  // Whether a tile slid from `from` to `via` and on to the diagonal cell `to` could have gone
  // round by the other corner of their square, a free cell numbered higher than `via`: that
  // route reaches the same state in as many moves, with a larger last move.
  bool Detour(int from, int via, int to, const Key<W>& key) const {
    if (to == from || to - via == via - from) return false;
    const int other = from + to - via;
    const unsigned bit = p_.cellBit[other];
    return other > via && bit != Problem::kFixedCell &&
           ((key.w[bit >> 6] >> (bit & 63)) & p_.fieldMask) == 0;
  }

  // Every state one slide or turn away, into `children`; -1 when a slide or turn finishes the
  // level, with that move in `goalMove`. Cells are read straight from the key.
  // With `prune`, a move is skipped where another parent of the same depth reaches the same
  // child with a larger last move: after move a, a move b on other cells with b < a (b then a
  // gets there too), and a tile's second step round a corner whose other way is free and higher
  // (see `Detour`). Breadth-first still meets every state at its true cost: of the moves into it
  // from the layer before, the largest is never skipped; ball steps are never skipped.
  // Each child's table slot is fetched as it is made (from `table`).
  [[gnu::always_inline]] int MakeChildren(const Key<W>& key, std::uint16_t lastMove,
                                          const BoardFacts& facts, const TableView& table,
                                          Child* children, std::uint16_t& goalMove,
                                          bool prune) const {
    Origin o{key, facts, table, 0, 0, lastMove, ~std::uint64_t{0}, 0};
    BallOf(key, o.ball, o.out);
    // Cells of the last move; moves touching them are never skipped. Moves on other cells
    // commute with it, the ball included: a slide carries the ball only from its own cell, and a
    // turn turns it only on its own cell. Nothing is skipped after a ball step.
    if (prune && lastMove != kNoMove && (lastMove & kTypeMask) != kBallStep) {
      o.keep = std::uint64_t{1} << (lastMove & 63);
      if ((lastMove & kTypeMask) == kSlide) o.keep |= std::uint64_t{1} << ((lastMove >> 6) & 63);
    }
    if (p_.moveLimit > 0) {
      o.moved = key.Get(p_.counterField, p_.counterMask);
      if (o.moved >= static_cast<std::uint64_t>(p_.moveLimit)) return 0;
    }
    // Boards without a ball field or a move counter (most) get a loop without their tests.
    const int count = p_.moving || p_.moveLimit > 0 ? AddSlides<false>(o, prune, children, goalMove)
                                                   : AddSlides<true>(o, prune, children, goalMove);
    return count < 0 ? count : AddTurns(o, children, count, goalMove);
  }

  // The state a child is made from, and what of the move into it decides which moves are skipped.
  struct Origin {
    const Key<W>& key;
    const BoardFacts& facts;
    const TableView& table;
    int ball;
    int out;
    std::uint16_t lastMove;
    std::uint64_t keep;   // cells whose moves are never skipped (every cell: none is)
    std::uint64_t moved;  // moves since the last ball step, where they are limited
  };

  // Split from MakeChildren for reading; inlined, so the expansion costs what it did in one piece.
  // What the loops read is copied to locals first: as far as the compiler knows, every store
  // into a child could change the parent's key and facts or the problem, all read again.
  template <bool kPlain>
  [[gnu::always_inline]] int AddSlides(const Origin& o, bool prune, Child* children,
                                       std::uint16_t& goalMove) const {
    const Key<W> key = o.key;
    const std::uint16_t lastMove = o.lastMove;
    // Sliding the last tile straight back only returns to the parent.
    const std::uint16_t undo = (lastMove & kTypeMask) == kSlide && lastMove != kNoMove
                                   ? SlideMove(lastMove & 63, (lastMove >> 6) & 63)
                                   : kNoMove;
    const bool lastSlid = lastMove != kNoMove && (lastMove & kTypeMask) == kSlide;
    const int lastFrom = lastSlid ? (lastMove >> 6) & 63 : -1;
    const int lastTo = lastSlid ? lastMove & 63 : -1;
    // After a slide from F to T, a slide from n that leaves both cells alone and has a smaller
    // code (n < F) is skipped; after a turn of C, every slide that leaves C alone.
    const std::uint64_t keep = o.keep;
    const bool pruned = keep != ~std::uint64_t{0};
    std::uint64_t allowedAnywhere = keep;
    if (pruned && lastSlid) allowedAnywhere |= ~((std::uint64_t{2} << lastFrom) - 1);
    const std::uint64_t allowedBehind = pruned && lastSlid ? keep : 0;
    const std::uint64_t touched = o.facts.touched;
    const std::uint64_t blank = o.facts.blank;
    const std::uint64_t tiles = p_.slotCells & ~blank;
    const std::uint64_t fieldMask = p_.fieldMask;
    const bool moving = !kPlain && p_.moving;
    const bool limited = !kPlain && p_.moveLimit > 0;
    const int ball = o.ball;
    const int out = o.out;
    const std::uint64_t moved = o.moved + 1;
    const TableSlot* slots = o.table.slots;
    const int shift = o.table.shift;
    int count = 0;
    for (int side = 0; side < 4; ++side) {
      const int delta = p_.delta[side];
      const int right = p_.backRight[side];
      const int left = p_.backLeft[side];
      const std::uint64_t edge = p_.hasNeighbour[side];
      // The cells whose neighbour on this side is in `cells`.
      const auto behind = [=](std::uint64_t cells) { return (cells >> right << left) & edge; };
      const std::uint64_t allowed = allowedAnywhere | behind(allowedBehind);
      for (std::uint64_t from = tiles & behind(blank) & allowed; from != 0; from &= from - 1) {
        const int n = std::countr_zero(from);
        const int e = n + delta;
        const std::uint16_t move = SlideMove(n, e);
        if (move == undo) continue;
        if (prune && n == lastTo && Detour(lastFrom, n, e, key)) continue;
        const unsigned fromBit = p_.cellBit[n];
        const unsigned toBit = p_.cellBit[e];
        const std::uint64_t kind = (key.w[fromBit >> 6] >> (fromBit & 63)) & fieldMask;
        Key<W> childKey = key;
        childKey.w[fromBit >> 6] ^= kind << (fromBit & 63);
        childKey.w[toBit >> 6] ^= kind << (toBit & 63);
        if (moving && ball == n) childKey.Set(p_.ballField, 0x1FF, BallValue(e, out));
        if (limited) childKey.Set(p_.counterField, p_.counterMask, moved);
        const std::uint64_t moves = (std::uint64_t{1} << e) | (std::uint64_t{1} << n);
        BoardFacts facts{touched, blank ^ moves};
        if (touched & moves) {
          const WalkResult walk = WalkKey(childKey, ball == n ? e : ball, out);
          facts.touched = walk.touched;
          if (IsGoal(p_, walk)) {
            goalMove = move;
            return -1;
          }
        }
        const std::uint64_t hash = childKey.Hash();
        __builtin_prefetch(&slots[hash >> shift]);
        children[count++] = {childKey, facts, hash, move, false};
      }
    }
    return count;
  }

  // The turns after the `count` slides in `children`; as MakeChildren returns.
  [[gnu::always_inline]] int AddTurns(const Origin& o, Child* children, int count,
                                      std::uint16_t& goalMove) const {
    if (!p_.anyTurnable) return count;
    const Key<W> key = o.key;
    const BoardFacts facts = o.facts;
    const std::uint16_t lastMove = o.lastMove;
    const std::uint64_t keep = o.keep;
    const std::uint64_t fieldMask = p_.fieldMask;
    const int top = p_.bits - 1;
    const int ball = o.ball;
    const int out = o.out;
    const std::uint64_t moved = o.moved + 1;
    for (int word = 0; word < W && word < 8; ++word) {
      // Fields whose top bit is set hold a turnable tile.
      const std::uint64_t turnable = (key.w[word] >> top) & p_.fieldStarts[word];
      for (std::uint64_t at = turnable; at != 0; at &= at - 1) {
        const int shift = std::countr_zero(at);
        const int c = p_.cellAt[word][shift];
        const std::uint64_t kind = (key.w[word] >> shift) & fieldMask;
        const std::uint64_t turned = p_.kinds[kind].clockwise;
        if (turned == kind) continue;
        const std::uint16_t move = TurnMove(c);
        if (move < lastMove && ((std::uint64_t{1} << c) & keep) == 0) continue;
        Key<W> childKey = key;
        childKey.w[word] ^= (kind ^ turned) << shift;
        const int childOut = ball == c && out != kNoSide ? ClockwiseSide(out) : out;
        if (p_.moving && ball == c) childKey.Set(p_.ballField, 0x1FF, BallValue(c, childOut));
        if (p_.moveLimit > 0) childKey.Set(p_.counterField, p_.counterMask, moved);
        BoardFacts childFacts = facts;
        if (facts.touched & (std::uint64_t{1} << c)) {
          const WalkResult walk = WalkKey(childKey, ball, childOut);
          childFacts.touched = walk.touched;
          if (IsGoal(p_, walk)) {
            goalMove = move;
            return -1;
          }
        }
        const std::uint64_t hash = childKey.Hash();
        __builtin_prefetch(&o.table.slots[hash >> o.table.shift]);
        children[count++] = {childKey, childFacts, hash, move, false};
      }
    }
    return count;
  }

  // The state one ball step on, into `child`; false when the ball cannot roll on. It may roll on
  // only over a joined track, never onto a tile it would leave by no side, and in star levels
  // never over a star it would take away from the finished track.
  bool BallStep(const Key<W>& key, const BoardFacts& facts, Child& child) const {
    int ball = 0, out = 0;
    BallOf(key, ball, out);
    if (!p_.moving || out == kNoSide) return false;
    const int n = p_.neighbour[ball][out];
    const int entry = Opposite(out);
    const std::uint8_t next = n >= 0 ? InfoAt(key, n) : 0;
    if (n < 0 || n == p_.start || !(next & kPresent) || !(next & (1 << entry))) return false;
    const int nextOut = OnlySide(next & kSides & ~(1u << entry));
    const bool dies = nextOut == kNoSide && n != p_.goal;
    if (dies || (p_.starsMatter && (next & kStar))) return false;
    child.key = key;
    child.facts = facts;  // the walk from the next tile on looks at no new cell
    child.key.Set(p_.ballField, 0x1FF, BallValue(n, nextOut));
    if (p_.moveLimit > 0) child.key.Set(p_.counterField, p_.counterMask, 0);
    child.hash = child.key.Hash();
    child.move = kBallStep;
    child.free = true;
    return true;
  }

  // Returns true when a move from the node `at` completes the level; the solution is then kept.
  bool Expand(std::uint32_t at, std::uint16_t layer, std::size_t tick) {
    if (ringEnd_ > ringLast_) ringEnd_ = 0;
    Child* children = ring_.data() + ringEnd_;
    std::uint16_t goalMove = kNoMove;
    const Key<W> key = nodes_[at].key;  // inserting may move the nodes
    // The children's table slots are fetched now and looked up only a few expansions later, so
    // the cache misses of several expansions overlap with useful work.
    if (Full((kDepth + 1) * kMaxChildren)) Grow();
    const int count = MakeChildren(key, nodes_[at].move, nodes_[at].facts, View(), children,
                                   goalMove, true);
    if (count < 0) return Finish(at, goalMove);
    batches_[(first_ + waiting_) & (kDepth - 1)] = {at, static_cast<std::uint32_t>(ringEnd_), count,
                                                    tick};
    ringEnd_ += static_cast<std::size_t>(count);
    if (++waiting_ == kDepth) InsertOldest(layer);
    return false;
  }

  void InsertWaiting(std::uint16_t layer) {
    while (waiting_ > 0) InsertOldest(layer);
  }

  [[gnu::always_inline]] void InsertOldest(std::uint16_t layer) {
    const Batch& batch = batches_[first_];
    first_ = (first_ + 1) & (kDepth - 1);
    --waiting_;
    const Child* children = ring_.data() + batch.begin;
    const auto cost = static_cast<std::uint16_t>(layer + 1);
    // Expand made room for every waiting child.
    const TableView table = View();
    for (int i = 0; i < batch.count; ++i) {
      const Child& child = children[i];
      Store(table, child.key, child.hash, child.facts, batch.parent, child.move, cost);
    }
    // Looked up one at a time, the search would have ended right after the next expansion.
    if (stopTick_ == kNever && stored_ >= limit_) stopTick_ = batch.tick + 1;
  }

  bool Finish(std::uint32_t parent, std::uint16_t move) {
    finalParent_ = parent;
    finalMove_ = move;
    return true;
  }

  // The node of `key`, added when new (then `fresh_` is set).
  std::uint32_t Insert(const Key<W>& key, std::uint64_t hash, const BoardFacts& facts,
                       std::uint32_t parent, std::uint16_t move, std::uint16_t cost) {
    if (Full(1)) Grow();
    return Store(View(), key, hash, facts, parent, move, cost);
  }

  TableView View() { return {table_.data(), table_.size() - 1, shift_, shift_ - 32, nodeMask_}; }

  // As `Insert`, where the table has room already: the breadth-first search's own, inlined.
  [[gnu::always_inline]] std::uint32_t Store(const TableView& table, const Key<W>& key,
                                             std::uint64_t hash, const BoardFacts& facts,
                                             std::uint32_t parent, std::uint16_t move,
                                             std::uint16_t cost) {
    const TableSlot tag = table.Tag(hash);
    for (std::size_t slot = hash >> table.shift;; slot = (slot + 1) & table.mask) {
      const TableSlot known = table.slots[slot];
      if (known == kFreeSlot) {
        // Reset sized the nodes for every state a search can store; past that, an index would
        // no longer fit its slot.
        if (stored_ == room_) [[unlikely]] throw std::logic_error("the search outgrew its store");
        const auto index = static_cast<std::uint32_t>(stored_);
        table.slots[slot] = tag | index;
        nodes_[stored_++] = {key, facts, parent, move, cost};
        fresh_ = true;
        return index;
      }
      if ((known & ~table.nodeMask) == tag && nodes_[known & table.nodeMask].key == key) {
        fresh_ = false;
        return known & table.nodeMask;
      }
    }
  }

  // Half full, the table doubles; but one that can take the rest of the budget at a still short
  // probe length is left as it is, sparing the biggest doubling of all just before the end.
  bool Full(std::size_t extra) const {
    const std::size_t wanted = stored_ + extra;
    if (wanted * 2 <= table_.size()) return false;
    return wanted * 20 > table_.size() * 11 || (limit_ + extra) * 20 > table_.size() * 11;
  }

  // The table grows eightfold, but never past the size that holds the whole budget, so the last
  // and biggest growth copies a small table. The slots keep too few bits of the hash to place a
  // node again, so the nodes' keys are hashed again, read in one forward sweep.
  void Grow() {
    // The table in use becomes the spare one, and the spare buffer, already mapped, takes the
    // grown table when it is big enough.
    auto& old = ws_.spareTable;
    old.swap(table_);
    std::size_t whole = 4096;
    while (whole < kLargestTable && (limit_ + (kDepth + 1) * kMaxChildren) * 20 > whole * 11) {
      whole *= 2;
    }
    std::size_t size = old.empty() ? 4096 : std::min(old.size() * 8, whole);
    if (size <= old.size()) size = std::min(old.size() * 2, kLargestTable);
    shift_ = 64 - std::countr_zero(size);
    old.clear();
    table_.clear();
    table_.resize(size);
    std::memset(table_.data(), 0xFF, size * sizeof(TableSlot));
    const TableView table = View();
    for (std::size_t index = 0; index < stored_; ++index) {
      const std::uint64_t hash = nodes_[index].key.Hash();
      std::size_t slot = hash >> table.shift;
      while (table.slots[slot] != kFreeSlot) slot = (slot + 1) & table.mask;
      table.slots[slot] = table.Tag(hash) | static_cast<TableSlot>(index);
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
  Clock::time_point began_;
  Key<W> root_{};
  Workspace<W>& ws_;
  typename Workspace<W>::template Buffer<Node>& nodes_ = ws_.nodes;
  typename Workspace<W>::template Buffer<TableSlot>& table_ = ws_.table;
  int shift_ = 64;
  std::uint32_t nodeMask_ = 0;  // the index bits of a slot
  std::size_t stored_ = 0;  // nodes in use: the buffer is sized for the whole budget at once
  std::size_t room_ = 0;    // the buffer's size
  std::size_t limit_ = 0;  // the current search's budget of stored states
  // Children waiting for their lookups, in batches of one expansion each, oldest first.
  struct Batch {
    std::uint32_t parent;
    std::uint32_t begin;  // in `ring_`
    int count;
    std::size_t tick;  // the expansion that made them
  };
  std::array<Batch, kDepth> batches_;
  int first_ = 0;
  int waiting_ = 0;
  // Room for every waiting batch, each in one piece, and the gap left where one wrapped.
  std::vector<Child> ring_ =
      std::vector<Child>((kDepth + 2) * static_cast<std::size_t>(p_.maxChildren));
  std::size_t ringEnd_ = 0;
  // Where a batch may start and still have room for the most children an expansion makes.
  const std::size_t ringLast_ = ring_.size() - static_cast<std::size_t>(p_.maxChildren);
  // The expansion after which the store's limit ends the search, once known.
  std::size_t stopTick_ = 0;
  bool fresh_ = false;
  bool budgetEnded_ = false;
  std::uint32_t finalParent_ = 0;
  std::uint16_t finalMove_ = 0;
};

template <int W>
SolveResult RunSearch(const Problem& p, const SolveOptions& options) {
  thread_local Workspace<W> workspace;
  if (lastUsed && lastUsed != &workspace) lastUsed->Release();
  lastUsed = &workspace;
  return Search<W>(p, options, workspace).Run();
}

}  // namespace

SolveResult Solver::Solve(const Level& level, const SolveOptions& options) {
  const Problem p = BuildProblem(level, options);
  switch (p.words) {
    case 1:
      return RunSearch<1>(p, options);
    case 2:
      return RunSearch<2>(p, options);
    case 3:
      return RunSearch<3>(p, options);
    case 4:
      return RunSearch<4>(p, options);
    case 5:
      return RunSearch<5>(p, options);
    case 6:
      return RunSearch<6>(p, options);
    case 7:
      return RunSearch<7>(p, options);
    case 8:
      return RunSearch<8>(p, options);
    default:
      throw std::invalid_argument("too many distinct tiles to search this board");
  }
}

Solver::PackedWalk Solver::Walk(const Level& level, int cell, int out) {
  const Problem p = BuildProblem(level, {});
  if (cell < 0 || cell >= p.cells) throw std::invalid_argument("no such cell");
  std::array<std::uint8_t, kMaxCells> info = p.staticInfo;
  for (std::size_t f = 0; f < p.slots.size(); ++f) info[p.slots[f]] = p.kindInfo[p.initialKinds[f]];
  const WalkResult walk =
      tarvex::LevelGenerate::Walk(p, info.data(), cell, out < 0 ? kNoSide : out);
  return {walk.complete, walk.collect, walk.last, walk.lastOut == kNoSide ? -1 : walk.lastOut};
}

}  // namespace tarvex::LevelGenerate
