// The solver's packed board walks its tracks exactly as the board's rules do: random boards,
// random ways in, and the same boards after random slides.
#include <gtest/gtest.h>

#include <random>

#include "core/level/BoardRules.h"
#include "core/level/BoardState.h"
#include "generator/Solver.h"

namespace tarvex::LevelGenerate {
namespace {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

// Sides drawn so that most tiles carry a track on through two sides, as real levels do.
std::vector<Path> RandomSides(std::mt19937& rng, int most) {
  // Sides are drawn independently and repeats are kept, so a tile may list the same side twice.
  // The two walks must agree on such tiles too.
  std::uniform_int_distribution<int> side(0, 3);
  std::uniform_int_distribution<int> count(0, 9);
  const int c = count(rng);
  // Of the ten equally likely draws, 0 gives no track, 1 to 7 give two sides, 8 gives one and 9
  // gives three, so about seven tiles in ten carry a track on. The result is capped at most.
  const int n = std::min(most, c < 1 ? 0 : c < 8 ? 2 : c < 9 ? 1 : 3);
  std::vector<Path> sides;
  while (static_cast<int>(sides.size()) < n) sides.push_back(static_cast<Path>(side(rng)));
  return sides;
}

// Fills the whole board at random first, then overwrites two different cells with the start and
// the goal, so each board has exactly one of both.
Level RandomLevel(std::mt19937& rng) {
  std::uniform_int_distribution<int> edge(2, 6);
  std::uniform_int_distribution<int> roll(0, 99);
  Level level;
  level.mode = Level::LevelMode::Star;
  level.size = edge(rng);
  const int cells = level.size * level.size;
  std::vector<TileP> maps(static_cast<std::size_t>(cells));
  for (TileP& t : maps) {
    const int r = roll(rng);
    // Out of 100 rolls, 25 leave the cell empty, 10 give a fixed tile and 65 a normal one.
    t.type = r < 25 ? Type::None : r < 35 ? Type::Fixed : Type::Normal;
    t.paths = RandomSides(rng, 4);
    t.hasStar = roll(rng) < 15;
    t.canRotate = roll(rng) < 20;
  }
  std::uniform_int_distribution<int> cell(0, cells - 1);
  const int start = cell(rng);
  // The goal is redrawn until it differs from the start, or it would overwrite it. The smallest
  // board has four cells, so there is another cell to find.
  int goal = cell(rng);
  while (goal == start) goal = cell(rng);
  std::uniform_int_distribution<int> side(0, 3);
  maps[static_cast<std::size_t>(start)] = {
      Type::Start, std::vector<Path>{static_cast<Path>(side(rng))}, false, false};
  maps[static_cast<std::size_t>(goal)] = {
      Type::Goal, std::vector<Path>{static_cast<Path>(side(rng))}, roll(rng) < 15, false};
  level.maps = maps;
  return level;
}

// Every tile as the ball's cell, with every way out and none.
void ExpectSameWalks(const Level& level, int& complete) {
  // The rules walk a BoardState while the solver is given the level itself, so both must describe
  // the same layout.
  const BoardState s = BoardState::FromLevel(level);
  for (int cell = 0; cell < level.size * level.size; ++cell) {
    if (s.Empty(cell)) continue;
    // For the solver, -1 means that no way out is given. The rules take an empty optional for the
    // same case, and 0 to 3 are the Path values in both.
    for (int out = -1; out < 4; ++out) {
      const std::optional<Path> side =
          out < 0 ? std::nullopt : std::optional<Path>(static_cast<Path>(out));
      const BoardRules::Walk pure = BoardRules::WalkTrack(s, cell, side);
      const Solver::PackedWalk packed = Solver::Walk(level, cell, out);
      const std::string where = "cell " + std::to_string(cell) + " out " + std::to_string(out);
      ASSERT_EQ(packed.complete, pure.complete) << where;
      ASSERT_EQ(packed.stars, pure.stars) << where;
      ASSERT_EQ(packed.last, pure.last) << where;
      // The rules' optional exit is flattened to the solver's form, with -1 for no exit.
      ASSERT_EQ(packed.exit, pure.exit ? static_cast<int>(*pure.exit) : -1) << where;
      // The bool adds 1 for each walk that reaches completion, and the caller sums this over all
      // boards.
      complete += pure.complete;
    }
  }
}

TEST(SolverWalk, MatchesTheBoardRulesOnRandomBoards) {
  // A fixed seed repeats the same boards from run to run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 rng(20240611);
  int complete = 0;
  for (int round = 0; round < 300; ++round) {
    Level level = RandomLevel(rng);
    // An ASSERT inside the helper returns from the helper alone. This wrapper makes the test stop
    // as well, instead of going on to the next board.
    ASSERT_NO_FATAL_FAILURE(ExpectSameWalks(level, complete));
    // Random slides make other layouts of the same tiles.
    BoardState s = BoardState::FromLevel(level);
    std::uniform_int_distribution<int> pick(0, level.size * level.size - 1);
    std::uniform_int_distribution<int> dir(0, 3);
    for (int i = 0; i < 20; ++i) {
      const CellPos from = s.PositionOf(pick(rng));
      const CellPos to = from + TileDefs::Offset(static_cast<Path>(dir(rng)));
      // The random target may lie off the board or on a tile, so CanSlide is asked before the
      // positions are turned into cells. Refused tries still count towards the twenty.
      if (BoardRules::CanSlide(s, from, to)) BoardRules::Slide(s, s.CellOf(from), s.CellOf(to));
    }
    // The slid tiles go back into the level because the solver's walk reads the level, not the
    // BoardState.
    level.maps = s.cells;
    ASSERT_NO_FATAL_FAILURE(ExpectSameWalks(level, complete));
  }
  // Without this, the test could pass on boards where both walks merely agree that nothing is
  // complete.
  EXPECT_GT(complete, 50) << "the boards should finish a fair number of tracks";
}

}  // namespace
}  // namespace tarvex::LevelGenerate
