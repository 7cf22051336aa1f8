// Move history: undo and redo, what they restore, when they are offered, and the controls
// chosen per kind of level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/BoardFixture.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// Moves are made as a player would make them, by slides and taps, then taken back or repeated
// through the board. Settle() follows each undo and redo so that the tiles are at rest before the
// next step or check.
class BoardHistory : public BoardTest {
 protected:
  // Three free tiles to move around, far from the track.
  void StartOpen(Mode mode = Mode::Classic) {
    // The free tiles are at (0, 3), (1, 2) and (3, 2). The target of 10 moves is what remainMove
    // counts down from.
    Start(MakeLevel(
        {
            "NUD .   .    .",
            ".   NLR@ .   NUD",
            ".   .    .   .",
            "SR  .    NLR GL",
        },
        mode, 10));
  }
};

TEST_F(BoardHistory, ANewMoveAfterUndoCutsTheHistory) {
  StartOpen();
  ASSERT_TRUE(SlideTile(0, 3, 1, 0));
  // This move and the next carry one tile up and down again, so undoing both passes through (3, 3)
  // and must end at (3, 2).
  ASSERT_TRUE(SlideTile(3, 2, 0, 1));
  ASSERT_TRUE(SlideTile(3, 3, 0, -1));
  board->UndoMove();
  Settle();
  board->UndoMove();
  Settle();
  // The cursor is the index of the last move still in force: three moves less two undone leaves
  // index 0. Undone moves are also returned to the player, so 10 - 1 = 9 remain.
  EXPECT_EQ(board->moveCursor(), 0);
  EXPECT_EQ(board->currentMove(), 1);
  EXPECT_EQ(board->remainMove(), 9);
  EXPECT_TRUE(board->redoButton()->Interactable());
  ASSERT_TRUE(SlideTile(1, 3, 1, 0));
  // The new move replaces both undone ones instead of following them: one kept plus one new is
  // two, and there is nothing left to redo.
  ASSERT_EQ(board->moves().size(), 2u);
  EXPECT_EQ(board->moves()[0], Slide(0, 3, 1, 3));
  EXPECT_EQ(board->moves()[1], Slide(1, 3, 2, 3));
  EXPECT_EQ(board->moveCursor(), 1);
  EXPECT_FALSE(board->redoButton()->Interactable());
  EXPECT_TRUE(board->undoButton()->Interactable());
  // The undone tile is back where it started.
  EXPECT_NE(At(3, 2), nullptr);
  EXPECT_EQ(At(3, 3), nullptr);
}

TEST_F(BoardHistory, UndoAndRedoPutTilesBackAndForth) {
  StartOpen();
  ASSERT_TRUE(SlideTile(3, 2, 0, -1));
  Tile* tile = At(3, 1);
  board->UndoMove();
  Settle();
  // Comparing pointers shows that undo moves the same tile back and does not build a new one, so
  // pointers held by others stay good.
  EXPECT_EQ(At(3, 2), tile);
  EXPECT_EQ(tile->LocalPosition(), tile->localPosition()) << "the picture sits on its cell";
  board->RedoMove();
  Settle();
  EXPECT_EQ(At(3, 1), tile);
  EXPECT_EQ(board->currentMove(), 1);
  EXPECT_FALSE(board->redoButton()->Interactable());
}

TEST_F(BoardHistory, UndoOfATurnRestoresTheSides) {
  StartOpen(Mode::Rotation);
  Tile* tile = At(1, 2);
  // A copy, because the turn changes what Paths() returns.
  std::vector<Tile::Path> before = tile->Paths();
  TapTile(1, 2);
  ASSERT_NE(tile->Paths(), before);
  // A turn is stored in the same history as slides, which is how UndoMove can take it back.
  EXPECT_EQ(board->moves().back(), Turn(1, 2));
  board->UndoMove();
  Settle();
  EXPECT_EQ(tile->Paths(), before);
  EXPECT_EQ(board->currentMove(), 0);
}

TEST_F(BoardHistory, UndoIsRefusedOnceTheLevelIsOver) {
  Start(MakeLevel(
      {
          ".   .   .",
          ".   NLR .",
          "SR  .   GL",
      },
      Mode::Classic, 1));
  // This single slide completes the track. The undo after it must do nothing: the move still
  // counts and the tile stays at (1, 0).
  ASSERT_TRUE(SlideTile(1, 1, 0, -1));
  ASSERT_EQ(board->levelStatus(), Board::LevelStatus::Completed);
  board->UndoMove();
  Settle();
  EXPECT_EQ(board->currentMove(), 1);
  EXPECT_NE(At(1, 0), nullptr);
}

TEST_F(BoardHistory, UndoIsOfferedOnlyWithAMoveToTakeBack) {
  StartOpen();
  EXPECT_FALSE(board->undoButton()->Interactable());
  ASSERT_TRUE(SlideTile(0, 3, 1, 0));
  EXPECT_TRUE(board->undoButton()->Interactable());
  EXPECT_EQ(board->undoButton()->Picture(), "Art/Buttons/undo.svg");
  board->UndoMove();
  Settle();
  EXPECT_FALSE(board->undoButton()->Interactable());
  // The picture has to change together with the button's state, in both directions.
  EXPECT_EQ(board->undoButton()->Picture(), "Art/Buttons/undo_disabled.svg");
}

TEST_F(BoardHistory, TheControlRowPerKindOfLevel) {
  struct Case {
    Mode mode;
    bool undo, acce, guideHint, hint, skip;
  };
  // Only the moving level differs: it offers speed-up in place of undo and has no hint button.
  // Redo is hidden at the start of every kind, so it is checked outside the table.
  const Case cases[] = {
      {Mode::Classic, true, false, true, true, false},
      {Mode::Moving, false, true, true, false, false},
      {Mode::Daily, true, false, true, true, false},
      {Mode::Challenge, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    StartOpen(c.mode);
    std::string name = ModeName(c.mode);
    EXPECT_EQ(board->undoButton()->ActiveSelf(), c.undo) << name;
    EXPECT_EQ(board->acceButton()->ActiveSelf(), c.acce) << name;
    EXPECT_EQ(board->guideHintButton()->ActiveSelf(), c.guideHint) << name;
    EXPECT_EQ(board->hintButton()->ActiveSelf(), c.hint) << name;
    EXPECT_EQ(board->skipButton()->ActiveSelf(), c.skip) << name;
    EXPECT_FALSE(board->redoButton()->ActiveSelf()) << name;
    // Each case needs its own board. The old board and its controller go first, and a frame runs
    // before the next StartOpen.
    board->Destroy();
    controller.reset();
    app.Step(engine::App::kFrameTime);
  }
}

}  // namespace
}  // namespace tarvex::testing
