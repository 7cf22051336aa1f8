/*
 * Tests the level editor by building small boards and running its commands on them, after one
 * plain test that checks the palette tables against each other. In the board tests a level has to
 * exist first, tiles are then placed by palette number, and star, turn and fix commands act on the
 * cell selected last. Outcomes are read from the tiles, the last log line, the button labels and
 * the target-move field. Later tests add capturing, where slides, turns and ball steps go into a
 * move list that undo, redo, saving and solving share.
 */
#include <algorithm>

#include "core/TileHint.h"
#include "editor/EditorFixture.h"
#include "editor/EditorPalette.h"
#include "engine/base/Files.h"

namespace tarvex::testing {
namespace {

using P = TileDefs::Path;
using T = TileDefs::Type;

// Takes its argument by value, so the tile's own list keeps its order. Sides are compared sorted
// because two tiles with the same openings may list them differently.
std::vector<P> Sorted(std::vector<P> sides) {
  std::sort(sides.begin(), sides.end());
  return sides;
}

// The counterpart tables and the palette order have to agree: a quarter-turn twin shows the same
// kind turned clockwise, a fixed twin the same sides on the other kind of tile.
TEST(EditorPaletteTest, CounterpartsShowTheTurnedOrTheOtherKindOfTheSameTile) {
  const auto& entries = EditorPalette::Entries();
  ASSERT_EQ(entries.size(), 23u);
  // Starts at 1 because the loop dereferences each entry's tile, and the empty entry, checked at
  // the end, has none.
  for (int i = 1; i < EditorPalette::kCount; ++i) {
    const TileP& tile = *entries[static_cast<std::size_t>(i)].tile;
    EXPECT_FALSE(entries[static_cast<std::size_t>(i)].sprite.empty()) << i;
    // Looking up an entry's tile must lead back to the same number, so no two of these entries may
    // hold equal tiles.
    EXPECT_EQ(EditorPalette::PositionOf(tile), i);
    if (auto turned = EditorPalette::RotateCounterpart(i)) {
      const TileP& twin = *entries[static_cast<std::size_t>(*turned)].tile;
      std::vector<P> sides = *tile.paths;
      EXPECT_EQ(twin.type, tile.type) << i;
      // Only the twin's sides are sorted here, so GetRotatePaths itself has to return its result
      // in ascending order for the lists to match.
      EXPECT_EQ(Sorted(*twin.paths), Tile::GetRotatePaths(sides, true)) << i;
    }
    if (auto fixed = EditorPalette::FixedCounterpart(i)) {
      const TileP& twin = *entries[static_cast<std::size_t>(*fixed)].tile;
      EXPECT_EQ(Sorted(*twin.paths), Sorted(*tile.paths)) << i;
      EXPECT_NE(twin.type, tile.type) << i;
      EXPECT_TRUE(twin.type == T::Fixed || twin.type == T::Normal) << i;
    }
  }
  EXPECT_EQ(entries[EditorPalette::kStart].tile->type, T::Start);
  EXPECT_EQ(entries[EditorPalette::kGoal].tile->type, T::Goal);
  EXPECT_TRUE(entries[EditorPalette::kBlank].tile->paths->empty());
  EXPECT_FALSE(entries[EditorPalette::kEmpty].tile);
}

TEST_F(EditorTest, EveryLevelCommandWaitsForALevelFirst) {
  for (const char* command : {"Edit.AddStar", "Edit.RandomFill", "Edit.GenerateHint", "Capture"}) {
    // Writes a dummy line before each command, so that the message checked below cannot be left
    // over from the command before.
    log().OnLog(engine::LogLevel::Info, "-");
    // True is expected although the command is refused: the refusal shows in the log and not in
    // the return value.
    EXPECT_TRUE(LevelEditorController::RunCommand(command));
    EXPECT_EQ(LastLine(), "<color=red>You need to add or load level first</color>") << command;
  }
  EXPECT_TRUE(board().tiles().empty());
}

TEST_F(EditorTest, ASecondStartOrGoalIsRefusedButOneMayBeReplacedOnItsOwnCell) {
  NewLevel(5, "Classic");
  // The last argument is a palette number. Here 1, 2 and 4 are start tiles and 19 and 20 are
  // goals, as the refusals below show.
  Place(0, 0, 4);
  Place(4, 0, 20);
  Place(1, 1, 1);
  EXPECT_EQ(LastLine(), "<color=red>Start tile already exists</color>");
  EXPECT_EQ(TileAt(1, 1), nullptr);
  Place(2, 2, 19);
  EXPECT_EQ(LastLine(), "<color=red>Goal tile already exists</color>");
  EXPECT_EQ(TileAt(2, 2), nullptr);

  Place(0, 0, 1);  // the start turned upwards, on its own cell
  // Replacing the tile must also move the board's start pointer and exit side to the new one, or
  // later checks would work from a tile that is no longer there.
  ASSERT_EQ(board().startTile(), TileAt(0, 0));
  EXPECT_EQ(board().currentOutPath(), P::Up);
  // Placing the empty entry removes the tile, and the board must forget its start with it.
  // Otherwise the next start would still be refused as a second one.
  Place(0, 0, EditorPalette::kEmpty);
  EXPECT_EQ(board().startTile(), nullptr);
  Place(3, 3, 2);  // with the start gone another one may go anywhere
  EXPECT_EQ(board().startTile(), TileAt(3, 3));
}

TEST_F(EditorTest, AtMostThreeStarsAndOnlyOnTilesWithTrack) {
  NewLevel(5, "Star");
  // Four track tiles for a limit of three, so the fourth can test the refusal; the blank in the
  // last column tests the rule about track.
  for (int x = 0; x < 4; ++x) Place(x, 2, 17);
  Place(4, 2, EditorPalette::kBlank);
  for (int x = 0; x < 3; ++x) {
    board().SelectCell(Cell(x, 2));
    board().AddStar();
  }
  EXPECT_EQ(board().StarCount(), 3);
  // The label follows the selected cell, here (2, 2), which has just received its star.
  EXPECT_EQ(board().labels().star, "Del Star");
  board().SelectCell(Cell(3, 2));
  board().AddStar();
  EXPECT_EQ(LastLine(), "<color=red>The maximum number of star is 3</color>");
  EXPECT_FALSE(TileAt(3, 2)->p().hasStar);
  // Going down to two stars matters for the next step: with the limit no longer reached, the blank
  // tile can be refused only because it has no track.
  board().SelectCell(Cell(0, 2));
  board().AddStar();  // takes the first star off again
  board().SelectCell(Cell(4, 2));
  board().AddStar();
  EXPECT_FALSE(TileAt(4, 2)->p().hasStar);
  EXPECT_EQ(board().StarCount(), 2);
}

TEST_F(EditorTest, LoadingKeepsTheFirstThreeStarsInRowOrder) {
  Level level;
  level.mode = Level::LevelMode::Star;
  level.size = 3;
  // The map list is optional and empty at first; this creates nine default tiles, matching size 3.
  level.maps.emplace(9);
  for (std::size_t k = 0; k < 9; ++k) {
    TileP& p = (*level.maps)[k];
    p.type = k == 0 ? T::Start : k == 8 ? T::Goal : T::Normal;
    p.paths = k == 0 || k == 8 ? std::vector<P>{P::Right} : std::vector<P>{P::Left, P::Right};
    p.hasStar = k >= 1 && k <= 5;  // five starred tiles, cells 1 to 5 in row order
  }
  board().LoadLevel(level);
  EXPECT_EQ(board().numStarLoaded(), 3);
  for (int k = 1; k <= 5; ++k) {
    CellPos cell = CellPos::FromIndex(k, 3);
    // Of the starred cells 1 to 5, the first three keep their star and cells 4 and 5 lose it, so a
    // level with too many stars is trimmed rather than refused.
    EXPECT_EQ(board().GetTile(cell)->p().hasStar, k <= 3) << k;
  }
  EXPECT_EQ(LastLine(), "Level loaded. Path type: Manual.");
}

TEST_F(EditorTest, OnlyMovableTilesWithTrackTurnAndMakingOneFixedDropsTheFlag) {
  NewLevel(4, "Rotation");
  Place(0, 0, 16);                     // movable straight
  Place(1, 0, 5);                      // fixed straight
  Place(2, 0, EditorPalette::kBlank);  // movable, no track
  for (int x = 0; x < 3; ++x) {
    board().SelectCell(Cell(x, 0));
    board().AddRotate();
  }
  // The same command was run on all three tiles: the fixed one and the one without track silently
  // keep the flag off.
  EXPECT_TRUE(TileAt(0, 0)->p().canRotate);
  EXPECT_FALSE(TileAt(1, 0)->p().canRotate);
  EXPECT_FALSE(TileAt(2, 0)->p().canRotate);

  board().SelectCell(Cell(0, 0));
  board().RotateTile();  // the quarter-turn twin stays movable and turnable
  EXPECT_EQ(Sorted(TileAt(0, 0)->Paths()), (std::vector<P>{P::Left, P::Right}));
  EXPECT_TRUE(TileAt(0, 0)->p().canRotate);
  board().SetTileFixed();
  EXPECT_EQ(TileAt(0, 0)->p().type, T::Fixed);
  // A fixed tile may not carry the turn flag, so fixing has to clear it; setting only the type
  // would leave a state that AddRotate refuses to create.
  EXPECT_FALSE(TileAt(0, 0)->p().canRotate);
}

TEST_F(EditorTest, HintGenerationNamesWhatIsMissingInOrderAndKeepsTheOldPath) {
  NewLevel(5, "Classic");
  // Neither start nor goal exists yet and only the start is reported; the goal is named once the
  // start is there.
  board().GenerateHintPath();
  EXPECT_EQ(LastLine(),
            "<color=red>Can not generate hint path because there is no start tile</color>");
  Place(0, 0, 4);
  board().GenerateHintPath();
  EXPECT_EQ(LastLine(),
            "<color=red>Can not generate hint path because there is no goal tile</color>");
  for (int x = 1; x <= 3; ++x) Place(x, 0, 17);
  Place(4, 0, 20);
  board().GenerateHintPath();
  // The path holds five cells, start and goal included. There are three hint pieces, as many as
  // there are tiles between the two ends.
  ASSERT_EQ(board().hintPathSave().size(), 5u);
  EXPECT_EQ(board().tileHints().size(), 3u);
  EXPECT_TRUE(board().tileHints().front()->isFadeIn());
  EXPECT_TRUE(board().tileHints().back()->isFadeOut());
  EXPECT_EQ(board().labels().hint, "Hide Hint");

  // Puts the upright straight where the level one was. The failed search must leave the earlier
  // path and its hint pieces as they were.
  Place(2, 0, 16);  // breaks the track
  board().GenerateHintPath();
  EXPECT_EQ(LastLine(),
            "<color=red>Can not generate hint path because tiles are not connected</color>");
  EXPECT_EQ(board().hintPathSave().size(), 5u);
  EXPECT_EQ(board().tileHints().size(), 3u);
}

TEST_F(EditorTest, ANewMoveAfterUndoCutsTheRecordedHistory) {
  NewLevel(4, "Rotation");
  Place(0, 0, 16);
  Place(2, 2, 16);
  board().SelectCell(Cell(2, 2));
  // The turn flag is set before capturing starts, since the later tap on this tile can be recorded
  // as a turn only if it is allowed to turn.
  board().AddRotate();
  board().Capture();
  EXPECT_EQ(board().labels().capture, "Stop");
  EXPECT_FALSE(board().buttons().addTile);  // no editing while capturing

  Slide(0, 0, {1, 0});      // slide 1
  Slide(2, 2, {0, 1});      // slide 2
  app_->Tap(Centre(2, 3));  // a turn, clockwise while capturing
  Settle();
  ASSERT_EQ(board().moves().size(), 3u);
  EXPECT_EQ(controller().targetMoveInput, "3");
  board().Undo();
  Settle();
  board().Undo();
  Settle();
  // The cursor is the index of the last move applied. Three moves put it at 2 and two undos bring
  // it to 0, so one move still counts; -1 means none.
  EXPECT_EQ(board().moveCursor(), 0);
  EXPECT_EQ(controller().targetMoveInput, "1");
  EXPECT_NE(TileAt(2, 2), nullptr);  // slide 2 taken back
  Slide(1, 0, {0, 1});
  // The undone slide and turn are dropped and the new slide takes their place, so the list holds 1
  // + 1 = 2 moves and nothing is left to redo.
  ASSERT_EQ(board().moves().size(), 2u);
  EXPECT_EQ(board().moves()[0].toPosition, Cell(1, 0));
  EXPECT_EQ(board().moves()[1].fromPosition, Cell(1, 0));
  EXPECT_EQ(board().moves()[1].toPosition, Cell(1, 1));
  EXPECT_EQ(controller().targetMoveInput, "2");
  EXPECT_FALSE(board().buttons().redoEnabled);
}

TEST_F(EditorTest, SavingInCaptureModeKeepsTheLayoutAndWritesTheMoves) {
  NewLevel(5, "Classic");
  BuildStraightTrack();
  board().SelectCell(Cell(2, 0));
  // The hint has to be made while the track is still joined; after the slide below the tiles no
  // longer connect and none could be generated.
  board().GenerateHintPath();
  Slide(2, 0, {0, 1});  // scramble: counted, not recorded
  EXPECT_EQ(controller().targetMoveInput, "1");
  board().SaveLevel();
  EXPECT_EQ(LastLine(), "Level saved. Path type: Manual.");
  std::optional<Level> saved = LevelEditorController::LoadLevel("Classic", 0, 0);
  ASSERT_TRUE(saved);
  // Index 2 is cell (2, 0), which the slide has just emptied, so the scrambled board is what gets
  // saved.
  EXPECT_EQ((*saved->maps)[2].type, T::None);
  EXPECT_TRUE(saved->moves->empty());

  board().Capture();
  Slide(2, 1, {0, -1});
  board().SaveLevel();
  Level captured = *LevelEditorController::LoadLevel("Classic", 0, 0);
  // By the second save the straight is back at (2, 0), yet the stored map must still show it at
  // (2, 1). Saving the solved board would leave the recorded move nothing to start from.
  EXPECT_EQ(captured.maps, saved->maps);  // the layout the solution starts from
  EXPECT_EQ(captured.size, 5);
  ASSERT_EQ(captured.moves->size(), 1u);
  EXPECT_EQ((*captured.moves)[0].fromPosition, Cell(2, 1));
  EXPECT_EQ((*captured.moves)[0].toPosition, Cell(2, 0));
  EXPECT_EQ(captured.targetMove, 1);
  EXPECT_EQ(captured.hintPath->size(), 5u);
}

TEST_F(EditorTest, SolveFindsTheShortestSolutionOfTheBoardAsItStands) {
  NewLevel(5, "Classic");
  BuildStraightTrack();
  board().SelectCell(Cell(2, 0));
  // Clears cell (2, 0), selected just before. The spare straight goes in the same column three
  // rows further on, with a blank in between, so one move cannot solve it.
  board().OnTileSelected(EditorPalette::kEmpty);
  Place(2, 3, 17);
  Place(2, 2, EditorPalette::kBlank);  // the straight must go round the blank
  board().Solve();
  EXPECT_TRUE(Logged("(proven shortest)"));
  EXPECT_EQ(controller().targetMoveInput, std::to_string(board().moves().size()));
  EXPECT_GT(board().moves().size(), 1u);
  std::size_t solution = board().moves().size();
  board().Capture();  // capturing keeps the solution to step through
  ASSERT_EQ(board().moves().size(), solution);
  // Solving only fills the move list and leaves the board alone, so no move counts as applied and
  // the first Redo plays move 0.
  EXPECT_EQ(board().moveCursor(), -1);
  // Replaying the solution joins the track.
  for (std::size_t i = 0; i < board().moves().size(); ++i) {
    board().Redo();
    Settle();
  }
  EXPECT_TRUE(board().CheckConnected());
}

TEST_F(EditorTest, ALevelTheGameCannotLoadIsNotSaved) {
  NewLevel(4, "Classic");
  Place(0, 0, 4);
  board().SaveLevel();
  EXPECT_EQ(LastLine(),
            "<color=red>Level not saved: the game could not load it (needs exactly one start and "
            "one goal cell)</color>");
  // The refusal must come before anything is written, so no file may exist, not even a partial
  // one.
  EXPECT_FALSE(std::filesystem::exists(LevelEditorController::LevelPath("Classic", 0, 0)));
}

TEST_F(EditorTest, MovingLevelsRecordBallStepsThatUndoTakesBack) {
  NewLevel(5, "Moving");
  BuildStraightTrack();
  board().Capture();
  ASSERT_TRUE(board().buttons().moveBall);
  board().MoveBall();
  Settle();
  board().MoveBall();
  Settle();
  // Two steps take the ball from the start at (0, 0) to (2, 0); currentTile is the tile it stands
  // on.
  EXPECT_EQ(board().currentTile(), TileAt(2, 0));
  ASSERT_EQ(board().moves().size(), 2u);
  EXPECT_TRUE(board().moves()[1].moveBall);
  EXPECT_EQ(controller().targetMoveInput, "0");  // ball steps are free
  board().Undo();
  Settle();
  EXPECT_EQ(board().currentTile(), TileAt(1, 0));
  // Undo must restore the exit side along with the tile, because the next step depends on the side
  // by which the ball leaves.
  EXPECT_EQ(board().currentOutPath(), P::Right);
  board().Redo();
  Settle();
  EXPECT_EQ(board().currentTile(), TileAt(2, 0));
}

}  // namespace
}  // namespace tarvex::testing
