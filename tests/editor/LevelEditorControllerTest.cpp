/*
 * Drives the level editor through its controller, board and panels, and checks what reaches the
 * disk, the prefs store and the editor log. Tests fill the controller's public input fields and
 * then call the handler that a UI event would call, such as OnInputValueChanged or OnLoadClick.
 * The controller and board are reached through their static instance pointers, while level and
 * shortcut files live in the fixture's data directory. The last test works at process level,
 * killing a forked child in the middle of its saves.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "core/level/DataSerialize.h"
#include "editor/EditorFixture.h"
#include "editor/EditorLog.h"
#include "editor/GeneratePanel.h"
#include "engine/base/Files.h"
#include "engine/base/PrefsStore.h"
#include "engine/sdl/KeyNames.h"
#include "generator/Solver.h"

namespace tarvex::testing {
namespace {

// The parent directories come first because ofstream does not create them. The stream is a
// temporary, so it is flushed and closed before the function returns and the test can read the
// file at once.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The lookup result is dereferenced unchecked, so pass only names that KeyNames knows.
int Key(const char* name) { return *engine::KeyNames::KeyFromName(name); }

TEST_F(EditorTest, InputsAddressTheirLevelFileCountingFromOne) {
  struct Case {
    const char* world;
    const char* level;
    int worldIndex, levelIndex;
  };
  // The typed text counts from one and the indexes from zero, so "12" becomes 11. "0" stops at
  // index 0 instead of going to -1, and text without a number also gives 0.
  for (const Case& c : {Case{"3", "12", 2, 11}, Case{"0", "1", 0, 0}, Case{"-", "x", 0, 0}}) {
    controller().worldInput = c.world;
    controller().levelInput = c.level;
    controller().OnInputValueChanged();
    EXPECT_EQ(controller().worldIndex, c.worldIndex) << c.world;
    EXPECT_EQ(controller().levelIndex, c.levelIndex) << c.level;
  }
  // LevelPath puts the zero-based indexes into the names unchanged, so world 3, level 12 as typed
  // is found at World_2/Level_11.json.
  EXPECT_EQ(LevelEditorController::LevelPath("Star", 2, 11),
            app_->DataDir() / "Levels" / "Star" / "World_2" / "Level_11.json");
}

TEST_F(EditorTest, TheLoadButtonTellsWhetherTheFileExistsAndTheInputsAreRemembered) {
  EXPECT_EQ(controller().loadLevelText, "Add");
  NewLevel(5, "Classic");
  BuildStraightTrack();
  board().SaveLevel();
  // No handler is called between the save and this check, so saving itself must refresh the button
  // text.
  EXPECT_EQ(controller().loadLevelText, "Load");
  controller().levelInput = "2";
  controller().OnInputValueChanged();
  EXPECT_EQ(controller().loadLevelText, "Add");
  controller().OnLoadClick();
  engine::PrefsStore& store = engine::PrefsStore::Default();
  // The stored values are indexes, not the typed text: level "2" is kept as 1, and Classic as mode
  // 0.
  EXPECT_EQ(store.GetInt("level_editor_level_index"), 1);
  EXPECT_EQ(store.GetInt("level_editor_board_size"), 5);
  EXPECT_EQ(store.GetInt("level_editor_level_mode"), 0);

  // A new scene starts from what was stored.
  controller().Start();
  // Start adds the one back, turning stored index 1 into "2".
  EXPECT_EQ(controller().levelInput, "2");
  EXPECT_EQ(controller().boardsizeInput, "5");
}

TEST_F(EditorTest, ADamagedLevelFileIsLoggedAndKeptAsideWhenTheLevelIsSavedAgain) {
  std::filesystem::path file = LevelEditorController::LevelPath("Classic", 0, 0);
  // The JSON breaks off after a key, so it cannot be parsed.
  Write(file, "{\"mode\":0,\"size\":");
  controller().OnInputValueChanged();
  // A file that exists but cannot be read counts as no level.
  EXPECT_EQ(controller().loadLevelText, "Add");
  EXPECT_TRUE(Logged("is damaged"));
  NewLevel(5, "Classic");  // the editor goes on with a new level
  BuildStraightTrack();
  board().SaveLevel();
  EXPECT_EQ(LastLine(), "Level saved. Path type: Manual.");
  // path += appends to the file name without a separator, so this reads Level_0.json.damaged
  // beside the level. Its text must be the broken original, byte for byte.
  EXPECT_EQ(*engine::Files::ReadText(std::filesystem::path(file) += ".damaged"),
            "{\"mode\":0,\"size\":");
  EXPECT_TRUE(LevelEditorController::LoadLevel("Classic", 0, 0));
}

TEST_F(EditorTest, ShortcutsKeepTheFirstBindingOfAKeyAndSkipWhatTheyDoNotKnow) {
  // Four of the six entries must drop out: a second command on S, an unknown command, an unknown
  // key name and a value that is not a string. The other two keep their file order.
  Write(LevelEditorController::ShortcutsPath(),
        R"({"Edit.AddStar":"S","Edit.AddRotate":"S","No.Such":"A","Edit.ShowHint":"NoSuchKey",)"
        R"("Capture":"C","Edit.RandomFill":7})");
  LevelEditorController::Shortcuts shortcuts = LevelEditorController::LoadShortcuts();
  ASSERT_EQ(shortcuts.size(), 2u);
  EXPECT_EQ(shortcuts[0], std::make_pair(Key("S"), std::string("Edit.AddStar")));
  EXPECT_EQ(shortcuts[1], std::make_pair(Key("C"), std::string("Capture")));
}

TEST_F(EditorTest, TwoKeysInOneFrameRunOnlyTheCommandBoundFirst) {
  NewLevel(5, "Classic");
  BuildStraightTrack();
  // G stands first in the binding list but is pressed second below, so the test tells list order
  // from press order.
  controller().keyboardShortcuts = {{Key("G"), "Edit.GenerateHint"}, {Key("H"), "Edit.ShowHint"}};
  app_->Key(Key("H"));
  app_->Key(Key("G"));
  app_->StepFrames(2);
  EXPECT_TRUE(board().hintShowing());  // generated and shown; ShowHint would have hidden it
  // One entry for each cell of the straight track, (0,0) to (4,0).
  EXPECT_EQ(board().hintPathSave().size(), 5u);
  app_->Key(Key("H"));
  app_->StepFrames(2);
  EXPECT_FALSE(board().hintShowing());
}

TEST_F(EditorTest, TheShortcutsTemplateIsWrittenOnceAndNeverOverwritten) {
  std::filesystem::path file = LevelEditorController::ShortcutsPath();
  // The scene wrote the template: every command, with the build's keys.
  nlohmann::ordered_json written = nlohmann::ordered_json::parse(*engine::Files::ReadText(file));
  // ordered_json keeps the order of the file, which lets begin() check the first command; plain
  // json would sort the keys.
  EXPECT_EQ(written.size(), LevelEditorController::actionMap().size());
  EXPECT_EQ(written.begin().key(), "Edit.AddTile");
  EXPECT_EQ(written["Edit.AddStar"], "S");
  Write(file, R"({"Capture":"K"})");
  LevelEditorController::SaveShortcuts();
  EXPECT_EQ(*engine::Files::ReadText(file), R"({"Capture":"K"})");
}

TEST_F(EditorTest, ADamagedShortcutsFileLeavesTheKeyboardWithoutCommands) {
  Write(LevelEditorController::ShortcutsPath(), "[\"Capture\"");
  controller().Start();
  EXPECT_TRUE(controller().keyboardShortcuts.empty());
  EXPECT_TRUE(Logged("Shortcuts file"));
  // rfind with position 0 can match only at the start, so this is a "starts with" test for the red
  // error tag.
  EXPECT_EQ(log().Lines().back().rfind("<color=red>", 0), 0u);
  NewLevel(4, "Classic");  // still usable
  EXPECT_TRUE(board().HasLevel());
}

TEST_F(EditorTest, UnknownCommandsRunNothing) {
  EXPECT_FALSE(LevelEditorController::RunCommand("Edit.Nothing"));
  // RunCommand is static, yet its effect shows on the live controller: the generate panel is now
  // on.
  EXPECT_TRUE(LevelEditorController::RunCommand("Panel.Switch"));
  EXPECT_TRUE(controller().generatePanel);
  EXPECT_EQ(controller().switchText, "Generate");
}

TEST(EditorLogTest, KeepsTheLastFiveLinesWithErrorsRedAndWarningsYellow) {
  EditorLog log;
  for (int i = 1; i <= 4; ++i) log.OnLog(engine::LogLevel::Info, "line " + std::to_string(i));
  log.OnLog(engine::LogLevel::Error, "bad");
  log.OnLog(engine::LogLevel::Warning, "odd");
  EXPECT_EQ(log.Text(),
            "line 2\nline 3\nline 4\n<color=red>bad</color>\n<color=yellow>odd</color>");
}

TEST_F(EditorTest, GenerateLoadsALevelWithThePanelsSettingsThatTheSolverSolves) {
  // Without a level on the board, the click ends in an error line.
  controller().generate().OnClickGenerate();
  EXPECT_EQ(LastLine(), "<color=red>You need to add or load level first</color>");
  NewLevel(5, "Rotation");
  GeneratePanel& panel = controller().generate();
  panel.inputFieldMoveCount = "6";
  panel.inputFieldEmptyRate = "0.2";
  // The panel fields hold text; after this call the prefs have the text "6" and the settings the
  // parsed numbers.
  panel.OnEndEdit();
  EXPECT_EQ(engine::PrefsStore::Default().GetString("level_editor_move_count"), "6");
  EXPECT_EQ(panel.GetGenerateSettings().MoveCount(), 6);
  EXPECT_FLOAT_EQ(panel.GetGenerateSettings().EmptyRate(), 0.2f);
  panel.OnClickGenerate();
  Settle();
  const Level& shown = board().level();
  EXPECT_EQ(shown.size, 5);
  EXPECT_EQ(shown.mode, Level::LevelMode::Rotation);
  // Taken before the save, so the file can later be compared with exactly what the solver was
  // given.
  Level onBoard = board().BoardLevel();
  LevelGenerate::SolveResult solved = LevelGenerate::Solver::Solve(onBoard);
  EXPECT_TRUE(solved.solvable);
  // Nothing is written until the designer saves.
  EXPECT_FALSE(std::filesystem::exists(LevelEditorController::LevelPath("Rotation", 0, 0)));
  board().SaveLevel();
  std::optional<Level> saved = LevelEditorController::LoadLevel("Rotation", 0, 0);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->maps, onBoard.maps);
  // No temporary file is left beside it.
  EXPECT_EQ(
      engine::Files::List(LevelEditorController::LevelPath("Rotation", 0, 0).parent_path()).size(),
      1u);
}

TEST(GeneratePanelTest, FiveAndSixBoardsGetOneOrTwoTurnableTilesOthersOne) {
  std::set<int> five, four;
  // The count is random, so it is drawn many times. Comparing whole sets shows both that each
  // expected value turns up and that no other does.
  for (int i = 0; i < 200; ++i) {
    five.insert(GeneratePanel::GetRotateCount(5));
    four.insert(GeneratePanel::GetRotateCount(4));
  }
  EXPECT_EQ(five, (std::set<int>{1, 2}));
  EXPECT_EQ(four, (std::set<int>{1}));
}

// A child saves two levels over each other as fast as it can; killed at any moment it leaves the
// one or the other on disk, never a mix.
TEST_F(EditorTest, AKillDuringSaveLeavesTheOldOrTheNewFile) {
  // Builds a square level of empty tiles with a start at index 0 and a goal at index 1, enough for
  // two levels to be compared after loading.
  auto record = [](int size) {
    Level level;
    level.size = size;
    level.maps.emplace(static_cast<std::size_t>(size * size));
    for (TileP& p : *level.maps) p.type = TileDefs::Type::None;
    (*level.maps)[0] =
        TileP{TileDefs::Type::Start, std::vector<TileDefs::Path>{TileDefs::Path::Up}};
    (*level.maps)[1] = TileP{TileDefs::Type::Goal, std::vector<TileDefs::Path>{TileDefs::Path::Up}};
    return level;
  };
  // The sizes differ widely, 16 tiles against 256, so the two files differ in length as well as
  // content.
  const Level a = record(4), b = record(16);
  // Saved before the first fork, so there is a whole file to read even if a child dies before
  // finishing any save.
  ASSERT_TRUE(LevelEditorController::SaveLevel(a, "Classic", 0, 0));
  std::filesystem::path file = LevelEditorController::LevelPath("Classic", 0, 0);
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child never returns into the test framework; only the kill
      // ends it. It starts with b, the level not yet on disk.
      for (int i = 0;; ++i) LevelEditorController::SaveLevel(i % 2 ? a : b, "Classic", 0, 0);
    }
    // The wait grows from 2 ms to 15.3 ms over the 20 rounds, which moves the kill to different
    // points of a save.
    usleep(static_cast<useconds_t>(2000 + round * 700));
    // SIGKILL cannot be caught, so the child gets no chance to finish or clean up.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before the file is read, and leaves no zombie behind.
    waitpid(child, &status, 0);
    Level found = DataSerialize::Deserialize<Level>(*engine::Files::ReadText(file));
    EXPECT_TRUE(found == a || found == b) << "round " << round;
  }
}

}  // namespace
}  // namespace tarvex::testing
