/*
 * Checks the compact board state used by the generator: how tiles pack into bytes, how slides and
 * turns make new states from old ones, and when two states count as equal. Boards are written as
 * text rows, top row first, while cell indexes start at the bottom-left, so the rows of a 3 x 3
 * board hold cells 6 to 8, 3 to 5 and 0 to 2. A slide leaves its source state unchanged and the
 * new state points back to it, so states form chains. The last tests cover the index and
 * coordinate arithmetic on its own.
 */
#include "generator/LevelStatus.h"

#include <gtest/gtest.h>

#include "core/level/LevelData.h"
#include "generator/LevelAnalytics.h"
#include "generator/LevelOracle.h"
#include "generator/LevelStatusComparer.h"
#include "generator/LevelStatutConst.h"

namespace tarvex::LevelStatusAnalytics {
namespace {

using testing::MakeLevel;
using Path = TileDefs::Path;

LevelData Data(const Level& level) { return LevelData::FromLevel(level); }

std::shared_ptr<const LevelStatus> StateOf(const std::vector<std::string>& rows) {
  return std::make_shared<const LevelStatus>(Data(MakeLevel(rows)));
}

// Slides the tile next to empty cell `none` (entry `position` of `nones`) in direction `code`.
std::shared_ptr<const LevelStatus> Slide(const std::shared_ptr<const LevelStatus>& s, int none,
                                         int position, std::uint8_t code) {
  // EXPECT is used because gtest's ASSERT macros need a function returning void. A refused slide
  // can therefore hand back null, and callers check the pointer before reading it.
  std::shared_ptr<LevelStatus> next;
  EXPECT_TRUE(LevelAnalytics::SearchNextStatus(s, none, position, code, next));
  return next;
}

// Two sides pack as first * 16 + second, so their order matters: up then right is 1 * 16 + 12 =
// 28, right then up is 12 * 16 + 1 = 193. A single side sits in the low half alone. An empty cell
// is 255 even if it lists sides, and missing and empty side lists both give 0.
TEST(LevelStatusTest, CellBytes) {
  struct Case {
    TileDefs::Type type;
    std::optional<std::vector<Path>> paths;
    std::uint8_t byte;
  };
  for (const Case& c : std::vector<Case>{
           {TileDefs::Type::None, std::vector<Path>{Path::Up, Path::Down}, 255},
           {TileDefs::Type::Normal, std::nullopt, 0},
           {TileDefs::Type::Normal, std::vector<Path>{}, 0},
           {TileDefs::Type::Start, std::vector<Path>{Path::Left}, 4},
           {TileDefs::Type::Normal, std::vector<Path>{Path::Up, Path::Right}, 1 * 16 + 12},
           {TileDefs::Type::Fixed, std::vector<Path>{Path::Right, Path::Up}, 12 * 16 + 1},
           {TileDefs::Type::Normal, std::vector<Path>{Path::Down, Path::Left}, 3 * 16 + 4},
       }) {
    TileP tile{c.type, c.paths, false, false};
    EXPECT_EQ(LevelStatus::TilePToByte(tile), c.byte);
  }
}

// Clockwise the codes run 1, 12, 3, 4 and back to 1, which is up, right, down, left. The
// anticlockwise column is the same cycle read backwards.
TEST(LevelStatusTest, QuarterTurnsOfOneCode) {
  struct Case {
    std::uint8_t code, clockwise, anticlockwise;
  };
  for (const Case& c : std::vector<Case>{{1, 12, 4}, {3, 4, 12}, {4, 1, 3}, {12, 3, 1}}) {
    EXPECT_EQ(LevelStatus::Rotate(c.code, true), c.clockwise) << int(c.code);
    EXPECT_EQ(LevelStatus::Rotate(c.code, false), c.anticlockwise) << int(c.code);
  }
}

TEST(LevelStatusTest, BuildsFromARecordInMapsOrder) {
  // Top row first: the start is maps entry 6 (x 0, y 2), the goal entry 8.
  const auto s = StateOf({"S> .. G<", "N- F0 ..", "*| N0 F0"});
  EXPECT_EQ(s->size, 3);
  EXPECT_EQ(s->start, 6);
  EXPECT_EQ(s->ballIndex, 6);
  EXPECT_EQ(s->goal, 8);
  EXPECT_EQ(s->ballPath, LevelStatutConst::right);
  // Empty cells are listed by ascending index here. Slides name an entry by its position in this
  // list as well as by its cell.
  EXPECT_EQ(s->nones, (std::vector<std::uint8_t>{5, 7}));
  // The star tile at 0 and the trackless tile at 1 count as normal; the start, the goal, fixed
  // tiles and empty cells do not. The cell byte does not hold the tile type, so this flag is what
  // tells a movable tile from a fixed one with the same track.
  EXPECT_EQ(s->normals,
            (std::vector<bool>{true, true, false, true, false, false, false, false, false}));
  ASSERT_TRUE(s->stars);
  EXPECT_TRUE((*s->stars)[0]);
  // No tile of this board can turn, so the flag list is absent rather than filled with false. Code
  // that reads stars or rotates has to test for presence first.
  EXPECT_FALSE(s->rotates);
}

TEST(LevelStatusTest, NoStarsOrTurnsStayAbsentThroughClonesAndSlides) {
  const auto s = StateOf({"S> .. G<", "F0 N- F0", "F0 F0 F0"});
  EXPECT_FALSE(s->stars);
  EXPECT_FALSE(s->rotates);
  const LevelStatus clone = s->CloneStatus();
  EXPECT_FALSE(clone.stars);
  EXPECT_FALSE(clone.rotates);
  // The direction is seen from the empty cell: down picks the tile below it, at 4, which then
  // moves up into 7.
  const auto slid = Slide(s, 7, 0, LevelStatutConst::down);
  ASSERT_TRUE(slid);
  EXPECT_FALSE(slid->stars);
  EXPECT_FALSE(slid->rotates);
}

TEST(LevelStatusTest, ASlideCarriesStarAndTurnFlagsAndRewritesTheEmptyEntry) {
  // Empty cell 7 (x 1, y 2); the star tile below it at 4 slides up.
  const auto s = StateOf({"S> .. G<", "F0 *- F0", "F0 R| F0"});
  const auto next = Slide(s, 7, 0, LevelStatutConst::down);
  ASSERT_TRUE(next);
  // The link holds the very same source object, not an equal copy, so following it leads back
  // through the states that were passed.
  EXPECT_EQ(next->previousStatus, s);
  EXPECT_EQ(next->datas[7], s->datas[4]);
  EXPECT_EQ(next->datas[4], LevelStatutConst::none);
  // Position 0 of the list now names the cell the tile came from, so the next slide into that gap
  // uses none 4 with position 0.
  EXPECT_EQ(next->nones, (std::vector<std::uint8_t>{4}));
  EXPECT_TRUE((*next->stars)[7]);
  EXPECT_FALSE((*next->stars)[4]);
  EXPECT_TRUE(next->normals[7]);
  EXPECT_FALSE(next->normals[4]);
  // The turnable tile follows into the cell just vacated.
  const auto again = Slide(next, 4, 0, LevelStatutConst::down);
  ASSERT_TRUE(again);
  // The turnable tile started at 1 and now sits at 4. Its flag has to move with it, or the board
  // would offer turns at a cell whose tile has left.
  EXPECT_TRUE((*again->rotates)[4]);
  EXPECT_FALSE((*again->rotates)[1]);
  // The source is untouched.
  EXPECT_EQ(s->datas[7], LevelStatutConst::none);
  EXPECT_TRUE((*s->stars)[4]);
}

TEST(LevelStatusTest, OnlyNormalTilesSlideAndOnlyInsideTheBoard) {
  const auto s = StateOf({"S> .. G<", "F0 F- F0", "F0 F0 F0"});
  std::shared_ptr<LevelStatus> next;
  // Each direction from cell 7 fails for its own reason: up leaves the board, left is the start,
  // right is the goal, and the tile below is fixed. A refused slide also leaves the output pointer
  // null.
  for (std::uint8_t code : LevelAnalytics::directionCodes) {
    EXPECT_FALSE(LevelAnalytics::SearchNextStatus(s, 7, 0, code, next)) << int(code);
    EXPECT_FALSE(next);
  }
}

TEST(LevelStatusTest, QuarterTurnsOfACell) {
  for (const char* piece : {"R1", "R2", "R|", "R-"}) {
    const auto s = StateOf({"S> .. G<", std::string("F0 ") + piece + " F0", "F0 F0 F0"});
    auto turned = s;
    for (int i = 0; i < 4; ++i) {
      std::shared_ptr<LevelStatus> next;
      ASSERT_TRUE(LevelAnalytics::SearchNextRotateStatus(turned, 4, true, next));
      // Only the fourth turn may restore the byte. Even a straight differs after a half turn,
      // because its two sides swap places: 1 * 16 + 3 becomes 3 * 16 + 1.
      EXPECT_EQ(i == 3, next->datas[4] == s->datas[4]) << piece << " after " << i + 1;
      turned = next;
    }
    // The hash has to come back with the cells, since equal states with different hashes would be
    // missed by a hash lookup.
    EXPECT_EQ(turned->hashCode, s->hashCode);
    std::shared_ptr<LevelStatus> there, back;
    LevelAnalytics::SearchNextRotateStatus(s, 4, true, there);
    LevelAnalytics::SearchNextRotateStatus(there, 4, false, back);
    EXPECT_TRUE(LevelStatusComparer::Equals(*back, *s)) << piece;
  }
  // Up and right turn clockwise into right and down.
  const auto corner = StateOf({"S> .. G<", "F0 R1 F0", "F0 F0 F0"});
  std::shared_ptr<LevelStatus> next;
  LevelAnalytics::SearchNextRotateStatus(corner, 4, true, next);
  // Both halves of the byte turn separately and keep their places: 1 * 16 + 12 = 28 becomes 12 *
  // 16 + 3 = 195.
  EXPECT_EQ(next->datas[4], 12 * 16 + 3);
}

TEST(LevelStatusTest, TurningATracklessOrOneSidedCellAddsNoTrack) {
  const auto s = StateOf({"S> .. G<", "F0 R0 F0", "F0 F0 F0"});
  std::shared_ptr<LevelStatus> next;
  // A half of 0 means no side and must stay 0 when turned; otherwise a turn would create track out
  // of nothing.
  LevelAnalytics::SearchNextRotateStatus(s, 4, true, next);
  EXPECT_EQ(next->datas[4], LevelStatutConst::empty);
  LevelAnalytics::SearchNextRotateStatus(s, 6, true, next);  // the start: one side, Right
  EXPECT_EQ(next->datas[6], LevelStatutConst::down);
}

TEST(LevelStatusTest, StatesReachedInDifferentOrdersAreEqual) {
  // Two independent slides into two empty cells, done in both orders.
  const auto s = StateOf({"S> .. G<", "F0 N| ..", "F0 F0 N-"});
  // Entry 1 is still cell 7 and entry 0 still cell 5 whichever goes first, because a slide
  // rewrites its own entry and does not reorder the list. Both orders end with cells 2 and 4
  // empty.
  const auto a = Slide(Slide(s, 7, 1, LevelStatutConst::down), 5, 0, LevelStatutConst::down);
  const auto b = Slide(Slide(s, 5, 0, LevelStatutConst::down), 7, 1, LevelStatutConst::down);
  ASSERT_TRUE(a && b);
  // The last step came from a different state in each order, so equality and hash must leave the
  // history out.
  EXPECT_NE(a->previousStatus, b->previousStatus);
  EXPECT_TRUE(LevelStatusComparer::Equals(*a, *b));
  EXPECT_EQ(a->hashCode, b->hashCode);
  EXPECT_FALSE(LevelStatusComparer::Equals(*a, *s));
  LevelStatusComparer comparer;
  EXPECT_EQ(comparer(a), comparer(b));
}

TEST(LevelStatusTest, TurnFlagsTakePartInEquality) {
  // All three boards have the same tracks in the same cells; they differ only in which tile may
  // turn.
  const auto plain = StateOf({"S> .. G<", "N| N| F0", "F0 F0 F0"});
  const auto left = StateOf({"S> .. G<", "R| N| F0", "F0 F0 F0"});
  const auto right = StateOf({"S> .. G<", "N| R| F0", "F0 F0 F0"});
  EXPECT_NE(left->hashCode, right->hashCode);
  EXPECT_FALSE(LevelStatusComparer::Equals(*left, *right));
  // With flags on one side only, the cells decide.
  EXPECT_TRUE(LevelStatusComparer::Equals(*plain, *left));
}

TEST(LevelStatusTest, LongHistoriesAreReleasedWithoutDeepRecursion) {
  auto s = StateOf({"S> .. G<", "F0 R| F0", "F0 F0 F0"});
  // Each new state keeps the one before it alive, so after the loop a single pointer owns the
  // whole chain.
  for (int i = 0; i < 200000; ++i) {
    std::shared_ptr<LevelStatus> next;
    LevelAnalytics::SearchNextRotateStatus(s, 4, true, next);
    s = next;
  }
  s.reset();  // would overflow the stack if each state freed its predecessor recursively
  // Getting here is the result: a stack overflow would have ended the process in the reset above.
  SUCCEED();
}

TEST(LevelAnalyticsTest, FindNextIndexAtTheEdges) {
  struct Case {
    int index;
    std::uint8_t code;
    bool found;
    int next;
  };
  // 4 x 4: index 0 is the bottom-left cell, 15 the top-right one.
  for (const Case& c : std::vector<Case>{{4, 4, false, 0},
                                         {13, 1, false, 0},
                                         {2, 3, false, 0},
                                         {7, 12, false, 0},
                                         {5, 1, true, 9},
                                         {5, 3, true, 1},
                                         {5, 4, true, 4},
                                         {5, 12, true, 6},
                                         {5, 7, true, 5}}) {
    // Starting from -1 shows that the output is written even on failure, where it becomes 0. Since
    // 0 is also a real cell, callers must go by the return value. Code 7 is no direction and
    // yields the cell itself with true.
    int next = -1;
    EXPECT_EQ(LevelAnalytics::FindNextIndex(4, c.index, c.code, next), c.found)
        << c.index << " " << int(c.code);
    EXPECT_EQ(next, c.next) << c.index << " " << int(c.code);
  }
}

// The round trips would also hold if clockwise and anticlockwise were swapped, so the fixed
// examples at the end pin the actual directions.
TEST(LevelAnalyticsTest, RotateAndFlipIdentities) {
  for (int size : {4, 5, 6}) {
    for (int index = 0; index < size * size; ++index) {
      const Vector2Int p = LevelAnalytics::ToVector2Int(index, size);
      EXPECT_EQ(LevelAnalytics::ToIndex(p, size), index);
      Vector2Int q = p;
      for (int i = 0; i < 4; ++i) q = LevelAnalytics::Rotate(q, size, true);
      EXPECT_EQ(q, p);
      EXPECT_EQ(LevelAnalytics::Rotate(LevelAnalytics::Rotate(p, size, true), size, false), p);
      for (int dimension : {0, 1}) {
        EXPECT_EQ(LevelAnalytics::Flip(LevelAnalytics::Flip(p, size, dimension), size, dimension),
                  p);
      }
    }
  }
  // Bottom-left goes to top-left under a clockwise turn of the 4 x 4 board.
  EXPECT_EQ(LevelAnalytics::Rotate({0, 0}, 4, true), (Vector2Int{0, 3}));
  EXPECT_EQ(LevelAnalytics::Rotate({0, 0}, 4, false), (Vector2Int{3, 0}));
  // Dimension 0 mirrors x, here 3 - 1 = 2, and dimension 1 mirrors y, 3 - 2 = 1.
  EXPECT_EQ(LevelAnalytics::Flip({1, 2}, 4, 0), (Vector2Int{2, 2}));
  EXPECT_EQ(LevelAnalytics::Flip({1, 2}, 4, 1), (Vector2Int{1, 1}));
}

}  // namespace
}  // namespace tarvex::LevelStatusAnalytics
