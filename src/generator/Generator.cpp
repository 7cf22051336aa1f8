/*
 * Builds a puzzle from its solution: it lays a random track, surrounds it with filler tiles and
 * gaps, then shuffles the board by turns and slides and counts the slides. Generate runs the four
 * stages in a fixed order, as each reads what the one before left behind: the track in
 * levelHintPath_, the tiles in tiles_, and their new places in tileAt_. Cell numbers run from the
 * top row while the layout is made; TileAt converts them to the record's bottom-first order.
 * Moving a draw changes the level a seed gives.
 */
#include "generator/Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/base/Random.h"
#include "generator/DirectionVector.h"
#include "generator/LevelAnalytics.h"
#include "generator/ScrambleBoard.h"

namespace tarvex::LevelGenerate {
namespace {

using LevelStatusAnalytics::LevelAnalytics;
using LevelStatusAnalytics::LevelStatus;

// A walk that cannot reach the minimum length restarts; past this many restarts the directions
// evidently cannot make such a path, and waiting forever would hang the caller.
constexpr int kMaxPathRestarts = 200000;

template <typename T>
bool Contains(const std::vector<T>& items, const T& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Boards have at most 36 cells, so a set of cell numbers fits one word.
std::uint64_t CellSet(const std::vector<int>& cells) {
  std::uint64_t set = 0;
  for (int cell : cells) set |= std::uint64_t{1} << cell;
  return set;
}

bool Holds(std::uint64_t set, int cell) { return (set >> cell) & 1; }

template <typename T>
std::vector<T> Without(const std::vector<T>& items, const std::vector<T>& removed) {
  std::vector<T> kept;
  for (const T& item : items) {
    if (!Contains(removed, item)) kept.push_back(item);
  }
  return kept;
}

TileDefs::Path TurnAnticlockwise(TileDefs::Path path) {
  return TileDefs::TurnClockwise(TileDefs::TurnClockwise(TileDefs::TurnClockwise(path)));
}

TileP MakeTile(TileDefs::Type type, std::vector<TileDefs::Path> paths) {
  TileP tile;
  tile.type = type;
  tile.paths = std::move(paths);
  tile.hasStar = false;
  tile.canRotate = false;
  return tile;
}

}  // namespace

// Draws two words per item whatever `count` is, so the amount taken from the stream depends on the
// list's length alone. A negative `count` gives an empty list and one too large gives the whole
// list, which lets Fill pass its rounded results in unchecked.
std::vector<int> Generator::ShuffledFirst(const std::vector<int>& items, int count) const {
  // Lists of cells: never longer than the largest board.
  std::array<std::uint64_t, 2 * ScrambleBoard::kMaxCells> keys;
  std::array<std::uint8_t, ScrambleBoard::kMaxCells> order;
  if (items.size() > order.size()) throw std::logic_error("more cells than a board holds");
  words_.Draw(keys.data(), 2 * items.size());
  ShuffleWords::Order(keys.data(), order.data(), items.size());
  std::vector<int> first(
      static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(items.size()))));
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = items[order[i]];
  return first;
}

Generator::Generator(GenerateSettings& settings) : words_(settings) {
  ClampSettings(settings);
  generateSettings_ = settings;
  levelSize_ = settings.Size();
  levelSizeCount_ = levelSize_.x * levelSize_.y;
  tiles_.resize(static_cast<std::size_t>(levelSizeCount_));
  switch (settings.LevelMode()) {
    case Level::LevelMode::Star:
      useStar_ = true;
      break;
    case Level::LevelMode::Rotation:
      useRotation_ = true;
      break;
    case Level::LevelMode::Moving:
      useMoving_ = true;
      break;
    case Level::LevelMode::Daily:
      useStar_ = settings.Random().NextDouble() < 0.5;
      useRotation_ = settings.Random().NextDouble() < 0.5;
      useMoving_ = settings.Random().NextDouble() < 0.5;
      break;
    case Level::LevelMode::Classic:
    case Level::LevelMode::Challenge:
      break;
  }
}

// Rows and columns are held to 4..6 apart from each other, so a 4 by 6 board passes here and is
// refused by Generate. The star limit of 100 is wider than any board: GeneratePath does the real
// check against the cell count.
void Generator::ClampSettings(GenerateSettings& settings) {
  settings.SetSize({std::clamp(settings.Size().x, 4, 6), std::clamp(settings.Size().y, 4, 6)});
  settings.SetStarCount(std::clamp(settings.StarCount(), 3, 100));
  settings.SetMoveCount(std::clamp(settings.MoveCount(), 0, 10000));
  settings.SetEmptyRate(std::clamp(settings.EmptyRate(), 0.0f, 1.0f));
  settings.SetFixRate(std::clamp(settings.FixRate(), 0.0f, 1.0f));
}

LevelData Generator::Generate() {
  if (levelSize_.x != levelSize_.y) {
    throw std::invalid_argument("level boards are square; got " + std::to_string(levelSize_.x) +
                                " rows and " + std::to_string(levelSize_.y) + " columns");
  }
  LevelData level;
  level.mode = generateSettings_.LevelMode();
  level.size = levelSize_.x;
  GeneratePath();
  Fill();
  Move();
  GetLevel(level);
  return level;
}

bool Generator::Next(Vector2Int size, Vector2Int point, Direction direction, Vector2Int& next) {
  const Vector2Int offset = DirectionVector::GetVector(direction);
  next = {point.x + offset.x, point.y + offset.y};
  return next.x >= 0 && next.x < size.x && next.y >= 0 && next.y < size.y;
}

Vector2Int Generator::ConvertToVector(int value, int sizeY) {
  return {value / sizeY, value % sizeY};
}

int Generator::ConvertToInt(Vector2Int point, int sizeY) { return point.x * sizeY + point.y; }

// Turns the row order over and keeps the column: on a 4 by 4 board cell 1, in the top row, becomes
// 4 * 3 + 1 = 13. A second call turns 13 back into 1.
int Generator::ConvertToIndex(int index, Vector2Int size) {
  return size.y * (size.x - 1 - index / size.y) + index % size.y;
}

std::vector<CellPos> Generator::ConvertToHintPath(const std::vector<Vector2Int>& path, int rows) {
  std::vector<CellPos> points;
  for (const Vector2Int& cell : path) {
    points.emplace_back(static_cast<float>(cell.y), static_cast<float>(rows - 1 - cell.x), 0.0f);
  }
  return points;
}

std::vector<TileDefs::Path> Generator::GetRandomPaths(bool emptyPath, const ShuffleWords& words) {
  static constexpr std::array<TileDefs::Path, 4> kSides = {
      TileDefs::Path::Up, TileDefs::Path::Down, TileDefs::Path::Left, TileDefs::Path::Right};
  std::array<std::uint64_t, 2 * kSides.size()> keys;
  // Drawn before the early return, so a trackless tile uses as many words as one with track and
  // the tiles after it keep their draws.
  words.Draw(keys.data(), keys.size());
  if (emptyPath) return {};
  const int first = ShuffleWords::First(keys.data(), 0b1111, 4);
  const int second = ShuffleWords::First(keys.data(), 0b1111 & ~(1u << first), 4);
  std::vector<TileDefs::Path> paths = {kSides[first], kSides[second]};
  if (paths[1] < paths[0]) std::swap(paths[0], paths[1]);
  return paths;
}

std::vector<TileDefs::Path> Generator::GetPath(Direction directions) {
  std::vector<TileDefs::Path> paths;
  if (HasFlag(directions, Direction::Up)) paths.push_back(TileDefs::Path::Up);
  if (HasFlag(directions, Direction::Down)) paths.push_back(TileDefs::Path::Down);
  if (HasFlag(directions, Direction::Left)) paths.push_back(TileDefs::Path::Left);
  if (HasFlag(directions, Direction::Right)) paths.push_back(TileDefs::Path::Right);
  return paths;
}

// Counts the turned positions that look different from the present one. Opposite sides add up to a
// zero offset: such a straight track repeats after two quarter turns, leaving 1, while a corner
// repeats after four, leaving 3.
int Generator::GetRotateCount(const std::vector<TileDefs::Path>& paths) {
  if (paths.size() < 2) return 0;
  const CellPos sum = TileDefs::Offset(paths[0]) + TileDefs::Offset(paths[1]);
  return sum == CellPos{} ? 1 : 3;
}

// Walks at random from a random cell without entering a cell twice, aiming for `target` cells.
// `minimum` is the star count plus start and goal, which carry no star: 3 stars need 5 cells.
void Generator::GeneratePath() {
  const int minimum = generateSettings_.StarCount() + 2;
  if (minimum > levelSizeCount_) {
    throw std::invalid_argument("a path of " + std::to_string(minimum) + " cells for " +
                                std::to_string(generateSettings_.StarCount()) +
                                " stars does not fit a board of " +
                                std::to_string(levelSizeCount_) + " cells");
  }
  const std::vector<Direction> directions(generateSettings_.Directions().begin(),
                                          generateSettings_.Directions().end());
  if (directions.empty()) throw std::invalid_argument("no directions given for the path");
  // A step's candidates are a word of bits.
  if (directions.size() > 64) throw std::invalid_argument("too many directions given");
  auto& random = generateSettings_.Random();
  const int target = random.Range(minimum, levelSizeCount_);
  std::array<std::uint64_t, 2 * 64> keys;
  for (int restart = 0; restart <= kMaxPathRestarts; ++restart) {
    Vector2Int current = ConvertToVector(random.Range(0, levelSizeCount_), levelSize_.y);
    levelHintPath_.assign(1, current);
    std::uint64_t onPath = std::uint64_t{1} << ConvertToInt(current, levelSize_.y);
    while (static_cast<int>(levelHintPath_.size()) < target) {
      words_.Draw(keys.data(), 2 * directions.size());
      std::uint64_t open = 0;
      std::array<Vector2Int, 64> nexts;
      // Combined flags add their offsets, so Left | Right leads back to the current cell, which is
      // already in `onPath` and stays closed.
      for (std::size_t d = 0; d < directions.size(); ++d) {
        if (Next(levelSize_, current, directions[d], nexts[d]) &&
            !Holds(onPath, ConvertToInt(nexts[d], levelSize_.y))) {
          open |= std::uint64_t{1} << d;
        }
      }
      if (open == 0) break;
      current = nexts[ShuffleWords::First(keys.data(), open, static_cast<int>(directions.size()))];
      levelHintPath_.push_back(current);
      onPath |= std::uint64_t{1} << ConvertToInt(current, levelSize_.y);
    }
    // A walk stuck short of `target` is still accepted once it has the minimum; a shorter one
    // starts again from a new cell with the same target.
    if (static_cast<int>(levelHintPath_.size()) >= minimum) return;
  }
  throw std::invalid_argument("the given directions make no path of " + std::to_string(minimum) +
                              " cells");
}

void Generator::Fill() {
  const auto& settings = generateSettings_;
  std::vector<int> path;
  for (const Vector2Int& cell : levelHintPath_) path.push_back(ConvertToInt(cell, levelSize_.y));
  const int pathLength = static_cast<int>(path.size());
  const int start = path.front();
  const int goal = path.back();
  const std::vector<int> inner(path.begin() + 1, path.end() - 1);

  // Picked from the inner cells, so start and goal get no star, and picked in modes without stars
  // too; `useStar_` decides further down.
  const std::vector<int> stars = ShuffledFirst(inner, settings.StarCount());
  std::vector<int> offPath;
  const std::uint64_t onPath = CellSet(path);
  for (int n = 0; n < levelSizeCount_; ++n) {
    if (!Holds(onPath, n)) offPath.push_back(n);
  }
  // Single precision, as the counts were tuned with it.
  const int otherCount = static_cast<int>(
      std::floor((1.0f - settings.EmptyRate()) * static_cast<float>(levelSizeCount_) -
                 static_cast<float>(pathLength)));
  // With 16 cells, an empty rate of 0.1 and a path of 6, floor(14.4 - 6) gives 8 fillers and
  // leaves 2 of the 10 other cells empty. A path of 15 gives floor(-0.6) = -1, which ShuffledFirst
  // takes as none.
  const std::vector<int> others = ShuffledFirst(offPath, otherCount);
  const int blankCount = static_cast<int>(
      std::ceil(settings.NonePathRate() * static_cast<float>(others.size() + path.size())));
  // The share is worked out over fillers and path together but taken from the fillers alone: 0.5
  // of 8 + 6 makes 7 of the 8 fillers trackless.
  const std::vector<int> blanks = ShuffledFirst(others, blankCount);
  std::vector<int> all = others;
  all.insert(all.end(), inner.begin(), inner.end());
  const int fixCount =
      static_cast<int>(std::ceil(settings.FixRate() * static_cast<float>(all.size() + 2) - 2.0f));
  // Start and goal count as two tiles already fixed, hence + 2 and - 2: 12 cells at 0.2 give
  // ceil(0.8) = 1 more. A low rate goes to zero or below and fixes none.
  const std::vector<int> fixed = ShuffledFirst(all, fixCount);
  const std::vector<int> rotatable = GetRotateHashSet(inner, others, fixed, blanks);

  const std::uint64_t allSet = CellSet(all), fixedSet = CellSet(fixed), blankSet = CellSet(blanks),
                      starSet = CellSet(stars), rotatableSet = CellSet(rotatable);
  for (int n = 0; n < levelSizeCount_; ++n) {
    TileP& tile = TileAt(ConvertToVector(n, levelSize_.y));
    if (n == start) {
      tile = MakeTile(TileDefs::Type::Start, {});
    } else if (n == goal) {
      tile = MakeTile(TileDefs::Type::Goal, {});
    } else if (Holds(allSet, n)) {
      // A track cell draws its sides too, but gets the track's below: no list for it here.
      tile = MakeTile(Holds(fixedSet, n) ? TileDefs::Type::Fixed : TileDefs::Type::Normal,
                      GetRandomPaths(Holds(blankSet, n) || Holds(onPath, n), words_));
      tile.hasStar = useStar_ && Holds(starSet, n);
      tile.canRotate = useRotation_ && Holds(rotatableSet, n);
    } else {
      tile = MakeTile(TileDefs::Type::None, {});
    }
  }

  // Each track cell gets the sides that face the cells before and after it: {1, 1} between {1, 0}
  // and {2, 1} gets Left and Down. The ends have one neighbour and so one side.
  for (int i = 0; i < pathLength; ++i) {
    const Vector2Int cell = levelHintPath_[i];
    Direction sides = Direction::None;
    for (int j : {i - 1, i + 1}) {
      if (j < 0 || j >= pathLength) continue;
      const Vector2Int other = levelHintPath_[j];
      sides = sides | DirectionVector::GetDirection({other.x - cell.x, other.y - cell.y});
    }
    TileAt(cell).paths = GetPath(sides);
  }
  // Comes last, since the loop above would lay track on the emptied cells again.
  if (useMoving_) RandomRemove();
}

// Each pick chooses the path or the fillers by chance and falls back to the other pool when its
// own is empty. Picked cells leave their pool, so no cell comes twice, and fixed cells or
// trackless fillers are not offered.
std::vector<int> Generator::GetRotateHashSet(const std::vector<int>& pathIndexs,
                                             const std::vector<int>& otherIndexs,
                                             const std::vector<int>& fixIndexs,
                                             const std::vector<int>& emptyPathIndexs) {
  std::vector<int> inPath = Without(pathIndexs, fixIndexs);
  std::vector<int> outPath = Without(Without(otherIndexs, fixIndexs), emptyPathIndexs);
  std::vector<int> result;
  for (int i = 0; i < generateSettings_.RotateCount(); ++i) {
    const bool preferPath =
        generateSettings_.Random().NextDouble() < generateSettings_.RotateInPathProbability();
    std::vector<int>* pool = preferPath ? &inPath : &outPath;
    if (pool->empty()) pool = preferPath ? &outPath : &inPath;
    // Nothing left to choose from: the remaining picks have no candidate.
    if (pool->empty()) break;
    const int pick = ShuffledFirst(*pool, 1).front();
    pool->erase(std::find(pool->begin(), pool->end(), pick));
    result.push_back(pick);
  }
  return result;
}

// Empties some cells of the track. For a path of 6 it makes 2 to 4 picks, as the upper bound of
// Range is exclusive; a pick either extends a chosen stretch or starts a new one, and is dropped
// when no cell fits.
void Generator::RandomRemove() {
  auto& random = generateSettings_.Random();
  const int length = static_cast<int>(levelHintPath_.size());
  const int half = length / 2;
  const int picks = random.Range(half - 1, half + 2);
  std::vector<bool> chosen(length, false);
  for (int pick = 0; pick < picks; ++pick) {
    const bool continuous = random.NextDouble() < 0.5;
    std::vector<int> candidates;
    // Leaving out both ends keeps start and goal and also keeps i - 1 and i + 1 inside the list.
    for (int i = 1; i <= length - 2; ++i) {
      if (chosen[i]) continue;
      const bool besideChosen = chosen[i - 1] || chosen[i + 1];
      if (besideChosen == continuous) candidates.push_back(i);
    }
    if (!candidates.empty())
      chosen[candidates[random.Range(0, static_cast<int>(candidates.size()))]] = true;
  }
  for (int i = 0; i < length; ++i) {
    if (chosen[i]) TileAt(levelHintPath_[i]) = MakeTile(TileDefs::Type::None, {});
  }
}

void Generator::Move() {
  LevelData level;
  level.size = levelSize_.x;
  // The tiles lent to the record for building the state, and taken back: copying them would
  // allocate every track list.
  level.maps = std::move(tiles_);
  ScrambleBoard board{LevelStatus(level)};
  tiles_ = std::move(*level.maps);
  // From here tiles_ keeps its order and slides exchange entries of tileAt_ instead; GetLevel
  // applies the result.
  std::iota(tileAt_.begin(), tileAt_.begin() + levelSizeCount_, std::uint8_t{0});
  // Turns and slides share this budget, yet just slides raise the target: of 10 moves, 3 turns
  // leave at most 7 slides.
  int remaining = generateSettings_.MoveCount();
  if (board.HasTurnable()) {
    for (int k = 0; k < levelSizeCount_; ++k) {
      if (remaining <= 0 || !board.IsTurnable(k)) continue;
      if (generateSettings_.Random().NextDouble() < generateSettings_.RotateProbability()) {
        ToNextRotate(board, k);
        --remaining;
      }
    }
  }
  seen_.Reserve(static_cast<std::size_t>(std::max(remaining, 0)));
  for (int step = 0; step < remaining; ++step) {
    if (!TryToNext(board)) break;
    // Coming back to a board already seen does not count the loop.
    targetMove_ = seen_.FindOrAdd(board.StateKey(), targetMove_ + 1);
  }
}

// Turns the tile on the board and in its record together, so both show the same track. `turns` is
// 1 for a straight track and 1 to 3 for a corner, so neither ends where it began.
void Generator::ToNextRotate(ScrambleBoard& board, int k) {
  TileP& tile = tiles_[tileAt_[k]];
  std::vector<TileDefs::Path> paths = tile.paths.value_or(std::vector<TileDefs::Path>{});
  const int turns = 1 + generateSettings_.Random().Range(0, GetRotateCount(paths));
  for (int turn = 0; turn < turns; ++turn) {
    board.Turn(k, false);
    for (TileDefs::Path& path : paths) path = TurnAnticlockwise(path);
    std::sort(paths.begin(), paths.end());
  }
  tile.paths = std::move(paths);
}

// `position` is a place in the board's list of empty cells, not a cell number. The result is false
// when there is no empty cell or none has a Normal tile beside it, and Move then stops early.
bool Generator::TryToNext(ScrambleBoard& board) {
  const int count = board.NoneCount();
  if (count == 0) return false;
  // The empty cells in shuffled order, each with its four directions in shuffled order: the
  // first Normal tile met slides. The first cell's direction words follow the cells' at once.
  std::array<std::uint64_t, 2 * ScrambleBoard::kMaxCells + 8> keys;
  words_.Draw(keys.data(), 2 * static_cast<std::size_t>(count) + 8);
  std::uint64_t* const directionKeys = keys.data() + 2 * count;
  for (std::uint64_t untried = (std::uint64_t{1} << count) - 1; untried != 0;) {
    const int position = ShuffleWords::First(keys.data(), untried, count);
    if (untried != (std::uint64_t{1} << count) - 1) words_.Draw(directionKeys, 8);
    untried &= ~(std::uint64_t{1} << position);
    const int empty = board.NoneAt(position);
    const unsigned slidable = board.SlidableInto(empty);
    if (slidable == 0) continue;
    const int neighbour = board.Neighbour(empty, ShuffleWords::First(directionKeys, slidable, 4));
    board.Slide(empty, neighbour, position);
    std::swap(tileAt_[neighbour], tileAt_[empty]);
    return true;
  }
  return false;
}

// Reads the tiles through tileAt_, in the order the slides left. The hint path is the track of the
// solved board, not of the scrambled one.
void Generator::GetLevel(LevelData& level) {
  // The board is done with: its tiles move into the record.
  level.maps.emplace();
  level.maps->reserve(static_cast<std::size_t>(levelSizeCount_));
  for (int k = 0; k < levelSizeCount_; ++k) level.maps->push_back(std::move(tiles_[tileAt_[k]]));
  level.hintPath = ConvertToHintPath(levelHintPath_, levelSize_.x);
  level.targetMove = targetMove_;
  level.moveBall = useMoving_;
}

}  // namespace tarvex::LevelGenerate
