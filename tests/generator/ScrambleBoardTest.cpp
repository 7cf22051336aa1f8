/*
 * Checks the scrambling board against the fuller level status by making the same moves on both and
 * comparing cells, flags and empty entries. It then checks that board keys agree with status
 * equality, and that the table of seen boards, which is looked up by such keys, keeps the first
 * count given for each. Unlike the searches that return a new state, the moves here change the
 * status and the board in place, so both must receive every move in the same order.
 */
#include "generator/ScrambleBoard.h"

#include <gtest/gtest.h>

#include "core/level/LevelData.h"
#include "generator/LevelAnalytics.h"
#include "generator/LevelOracle.h"
#include "generator/LevelStatusComparer.h"
#include "generator/LevelStatutConst.h"
#include "generator/SeenStates.h"

namespace tarvex::LevelGenerate {
namespace {

using LevelStatusAnalytics::LevelAnalytics;
using LevelStatusAnalytics::LevelStatus;
using LevelStatusAnalytics::LevelStatusComparer;
namespace Code = LevelStatusAnalytics;

LevelStatus StatusOf(const std::vector<std::string>& rows) {
  return LevelStatus(LevelData::FromLevel(testing::MakeLevel(rows)));
}

// The same slide on both forms of the board.
void Slide(LevelStatus& status, ScrambleBoard& board, int none, int position, std::uint8_t code) {
  // The move calls below get a neighbour already known to be on the board and normal in both
  // forms. A failed ASSERT leaves only this helper, and the calling test carries on.
  int neighbour = 0;
  ASSERT_TRUE(LevelAnalytics::FindNextIndex(status.size, none, code, neighbour));
  ASSERT_TRUE(status.normals[neighbour]);
  ASSERT_TRUE(board.IsNormal(neighbour));
  status.ToNextStatus(none, neighbour, position);
  board.Slide(none, neighbour, position);
}

TEST(ScrambleBoardTest, FollowsTheLevelStatusThroughSlidesAndTurns) {
  LevelStatus status = StatusOf({"S> .. G<", "R| N- F0", "N| .. N-"});
  ScrambleBoard board(status);
  ASSERT_EQ(board.NoneCount(), static_cast<int>(status.nones.size()));
  // The middle tile slides down, then the turnable one takes its place and turns there.
  Slide(status, board, status.nones[0], 0, Code::LevelStatutConst::up);
  // The list is read again because the first slide changed entry 0 from cell 1 to cell 4. Left of
  // 4 is the turnable tile at 3, so the empty cells end as 3 and 7.
  Slide(status, board, status.nones[0], 0, Code::LevelStatutConst::left);
  status.ToNextRotateStatus(4, false);
  board.Turn(4, false);
  for (int position = 0; position < board.NoneCount(); ++position) {
    EXPECT_EQ(board.NoneAt(position), status.nones[position]);
  }
  for (int cell = 0; cell < 9; ++cell) {
    EXPECT_EQ(board.IsNormal(cell), static_cast<bool>(status.normals[cell])) << cell;
    EXPECT_EQ(board.IsTurnable(cell), static_cast<bool>((*status.rotates)[cell])) << cell;
    // The slidable directions are the neighbours on the board holding a Normal tile.
    unsigned slidable = 0;
    // Bit d stands for directionCodes[d], so the mask depends on the order of that array. Cell 3
    // ends with normal tiles at 0 below and 4 to the right, which sets two bits. Occupied cells
    // are compared too.
    for (int d = 0; d < 4; ++d) {
      int next = 0;
      if (LevelAnalytics::FindNextIndex(3, cell, LevelAnalytics::directionCodes[d], next) &&
          status.normals[next]) {
        slidable |= 1u << d;
      }
    }
    EXPECT_EQ(board.SlidableInto(cell), slidable) << cell;
  }
  // Rebuilt from the status, the board has the very same key.
  EXPECT_EQ(ScrambleBoard(status).StateKey(), board.StateKey());
}

TEST(ScrambleBoardTest, KeysAreEqualExactlyWhenTheStatusesAre) {
  const std::uint8_t down = Code::LevelStatutConst::down;
  // Two independent slides in both orders meet on one board.
  LevelStatus s1 = StatusOf({"S> .. G<", "F0 N| ..", "F0 F0 N-"});
  LevelStatus s2 = s1;
  ScrambleBoard b1(s1), b2(s2);
  // A copy taken before the moves keeps the old key, which later shows that the key does change
  // with the board.
  const ScrambleBoard start = b1;
  Slide(s1, b1, 7, 1, down);
  Slide(s1, b1, 5, 0, down);
  Slide(s2, b2, 5, 0, down);
  Slide(s2, b2, 7, 1, down);
  ASSERT_TRUE(LevelStatusComparer::Equals(s1, s2));
  EXPECT_EQ(b1.StateKey(), b2.StateKey());
  EXPECT_NE(b1.StateKey(), start.StateKey());

  // Which tile can turn tells boards apart; stars do not.
  const auto key = [](const std::vector<std::string>& rows) {
    return ScrambleBoard(StatusOf(rows)).StateKey();
  };
  EXPECT_NE(key({"S> .. G<", "R| N| F0", "F0 F0 F0"}), key({"S> .. G<", "N| R| F0", "F0 F0 F0"}));
  EXPECT_EQ(key({"S> .. G<", "N| N| F0", "F0 F0 F0"}), key({"S> .. G<", "*| N| F0", "F0 F0 F0"}));
}

TEST(SeenStatesTest, KeepsTheFirstCountOfEveryBoardThroughGrowth) {
  SeenStates seen;
  ScrambleBoard::Key key{};
  for (int i = 1; i <= 5000; ++i) {
    // The product puts i in both halves of the word, so 3 gives 0x300000003 and no two boards
    // share a first word. The last word varies as well, so both ends of the key are in use.
    key[0] = static_cast<std::uint64_t>(i) * 0x100000001ull;
    key[ScrambleBoard::kKeyWords - 1] = static_cast<std::uint64_t>(i % 7);
    // A new key returns the count just passed in; a known key returns the count stored first.
    ASSERT_EQ(seen.FindOrAdd(key, i), i);
  }
  for (int i = 1; i <= 5000; i += 499) {
    key[0] = static_cast<std::uint64_t>(i) * 0x100000001ull;
    key[ScrambleBoard::kKeyWords - 1] = static_cast<std::uint64_t>(i % 7);
    // 9999 was never stored, so getting it back would mean the board had been lost and added
    // again.
    EXPECT_EQ(seen.FindOrAdd(key, 9999), i);
  }
  // A count of 0 is refused even though the key, left over from i = 4991, is already in the table.
  EXPECT_THROW(seen.FindOrAdd(key, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tarvex::LevelGenerate
