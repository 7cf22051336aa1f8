// The level editor as a designer runs it: scripted headless, in a window on a virtual display,
// and trying a level out on the game screen.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/EditorScenes.h"
#include "core/BallProvider.h"
#include "core/Board.h"
#include "editor/BoardEditor.h"
#include "editor/LevelEditorController.h"
#include "engine/base/Files.h"
#include "engine/base/TempDir.h"
#include "scene/MainController.h"
#include "screens/CUtils.h"
#include "support/FreshGame.h"
#include "support/RunCommand.h"
#include "support/TestApp.h"

namespace tarvex {
namespace {

using nlohmann::json;

// The true argument keeps stderr out of the captured text, which lets SimRecordedMoves parse what
// is left as JSON. Tests that look for messages call RunCommand without it.
testing::CommandResult RunTarvex(const std::string& args) {
  return testing::RunCommand(std::string(TARVEX_EXE) + " " + args, true);
}

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete before a command is started on it. The folder must already exist.
std::filesystem::path Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

// Plays a level file's recorded moves in `tarvex sim`; the last output line.
json SimRecordedMoves(const std::filesystem::path& levelFile, const std::filesystem::path& dir) {
  // The file must be readable and carry recorded moves: both are dereferenced here without a
  // check.
  Level level = DataSerialize::Deserialize<Level>(*engine::Files::ReadText(levelFile));
  json steps = json::array();
  for (const AMove& m : *level.moves) {
    // A recorded move is a pair of cells, while a sim step wants a cell and a direction, so the
    // sign of the difference picks the word. From (2,0) to (2,1) the difference is (0,1), which
    // gives "Up". Horizontal movement is tested first, and "Down" is what remains.
    CellPos d = m.toPosition - m.fromPosition;
    const char* dir = d.x > 0 ? "Right" : d.x < 0 ? "Left" : d.y > 0 ? "Up" : "Down";
    steps.push_back(
        {{"slide", {static_cast<int>(m.fromPosition.x), static_cast<int>(m.fromPosition.y)}},
         {"dir", dir}});
  }
  auto script = Write(dir / "sim.json", steps.dump());
  auto sim = RunTarvex("sim --level " + levelFile.string() + " --script " + script.string());
  EXPECT_EQ(sim.exitCode, 0) << sim.output;
  // Trailing newlines go first, otherwise the search for the last line break would find the one at
  // the very end and leave nothing to parse.
  std::string out = sim.output;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // With a single line of output rfind returns npos, and adding one wraps it to 0, so the whole
  // text is parsed.
  return json::parse(out.substr(out.rfind('\n') + 1));
}

}  // namespace

// The script lays a finished track along row 0 from (0,0) to (4,0) with stars on the three middle
// cells, then slides the middle tile up. The hint is generated before the slide, while the track
// is still whole, and the solver runs after it, when one move is needed to mend the track.
TEST(EditCommand, AScriptedRunMakesAStarLevelThatItsSavedMovesCompleteWithThreeStars) {
  engine::testing::TempDir dir;
  json steps = json::parse(R"([
    {"set":{"boardSize":5,"mode":"Star","world":2,"level":3}},
    {"command":"Level.Load"},
    {"cell":[0,0]}, {"palette":4},
    {"cell":[1,0]}, {"palette":17}, {"key":"S"},
    {"cell":[2,0]}, {"palette":17}, {"command":"Edit.AddStar"},
    {"cell":[3,0]}, {"palette":17}, {"command":"Edit.AddStar"},
    {"cell":[4,0]}, {"palette":20},
    {"cell":[2,2]}, {"command":"Edit.Tile.SetStart"},
    {"command":"No.Such.Command"},
    {"command":"Edit.GenerateHint"},
    {"slide":[2,0],"dir":"Up"},
    {"command":"Level.Solve"},
    {"command":"Level.Save"}
  ])");
  // Added separately because the path depends on the temporary folder, and last so that the
  // picture shows the board after all the other steps.
  steps.push_back(json{{"screenshot", (dir.Path() / "editor.png").string()}});
  auto script = Write(dir.Path() / "steps.json", steps.dump());
  auto run = testing::RunCommand(std::string(TARVEX_EXE) + " edit --headless --data-dir " +
                                 (dir.Path() / "data").string() + " --script " + script.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The start cell was placed at (0,0), so making (2,2) a second one is turned down. Neither this
  // nor the unknown command stops the script, and the exit code stays 0.
  EXPECT_NE(run.output.find("Start tile already exists"), std::string::npos);
  EXPECT_NE(run.output.find("Unknown command No.Such.Command, skipped"), std::string::npos);
  EXPECT_NE(run.output.find("(proven shortest)"), std::string::npos);

  // The script counts worlds and levels from 1 and the file names count from 0: world 2, level 3
  // is saved as World_1/Level_2.
  auto file = dir.Path() / "data" / "Levels" / "Star" / "World_1" / "Level_2.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  Level saved = DataSerialize::Deserialize<Level>(*engine::Files::ReadText(file));
  EXPECT_EQ(saved.size, 5);
  // Five cells of track, and one move to undo the single slide.
  EXPECT_EQ(saved.hintPath->size(), 5u);
  EXPECT_EQ(saved.moves->size(), 1u);
  EXPECT_EQ(saved.targetMove, 1);
  // The saved file is played by a separate sim process, so the result rests on what was written
  // and not on the editor's own state.
  json final = SimRecordedMoves(file, dir.Path());
  EXPECT_EQ(final["levelStatus"], "Completed");
  EXPECT_EQ(final["levelScore"], 3);
  EXPECT_EQ(final["starCollected"], 3);

  int width = 0, height = 0, channels = 0;
  stbi_uc* shot = stbi_load((dir.Path() / "editor.png").c_str(), &width, &height, &channels, 4);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(width, 1280);
  stbi_image_free(shot);
}

// xvfb-run -a picks a free display number, so a display already in use does not matter. The
// virtual screen of 1400x900 is larger than the 1100x700 window, which therefore fits on it whole.
TEST(EditCommand, AWindowOnAVirtualDisplayShowsTheBoardAndThePanels) {
  engine::testing::TempDir dir;
  json steps = json::parse(R"([{"command":"Level.Load"},{"command":"Edit.RandomFill"},
                               {"command":"Edit.AddTile"}])");
  auto script = Write(dir.Path() / "steps.json", steps.dump());
  auto png = dir.Path() / "window.png";
  auto run =
      testing::RunCommand("xvfb-run -a -s '-screen 0 1400x900x24' " + std::string(TARVEX_EXE) +
                          " edit --window 1100x700 --data-dir " + (dir.Path() / "data").string() +
                          " --script " + script.string() + " --screenshot " + png.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgba = stbi_load(png.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(rgba, nullptr);
  // Packs red, green and blue into one integer so that colours compare with a single test; alpha
  // is left out. The factor 4 matches the four channels asked of stbi_load: at width 1100, pixel
  // (200,350) starts at byte (350 * 1100 + 200) * 4 = 1540800.
  auto pixel = [&](int x, int y) {
    const stbi_uc* p = rgba + (y * width + x) * 4;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(width, 1100);
  // The panel's title bar on the right and the filled board on the left differ from the
  // window's background colour.
  int background = pixel(2, 2);
  EXPECT_NE(pixel(1000, 16), background);
  EXPECT_NE(pixel(200, 350), background);
  // The pixel lambda reads this buffer, so it must not be called after this point.
  stbi_image_free(rgba);
}

// Steps are counted from 0, so the second entry is step 1. A step of an unknown kind ends the run
// with code 2, unlike an unknown command name, which is skipped.
TEST(EditCommand, AScriptWithAnUnknownStepIsRefused) {
  engine::testing::TempDir dir;
  auto script = Write(dir.Path() / "steps.json", R"([{"command":"Level.Load"},{"jump":1}])");
  auto run = testing::RunCommand(std::string(TARVEX_EXE) + " edit --headless --data-dir " +
                                 (dir.Path() / "data").string() + " --script " + script.string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("edit script step 1: unknown step"), std::string::npos);
}

// Play opens the game screen on the board's level; leaving the game screen comes back to the
// editor with the same level on its board.
TEST(EditCommand, PlayTriesTheLevelOnTheGameScreenAndComesBackToTheEditor) {
  // The rules start loading the challenge pool on a worker; the game waits for it on any exit.
  testing::FreshGame game;
  // Declared after the game, so it is destroyed before it.
  testing::TestApp app(testing::TestApp::Options{1280, 720, false, -1});
  app::RegisterEditorScenes(app.App().Scenes());
  app::InstallPlayHandler(app.App());
  app.App().Scenes().LoadScene(app::kEditorScene);
  // The scene needs frames to come up before the controller and board instances are dereferenced
  // below.
  app.StepFrames(2);
  LevelEditorController& controller = *LevelEditorController::instance;
  controller.boardsizeInput = "4";
  controller.OnInputValueChanged();
  controller.OnLoadClick();
  BoardEditor& board = *BoardEditor::instance;
  // A tile goes to the selected cell, so each selection has to come before its palette choice. The
  // three pairs fill (0,0), (1,0) and (2,0), the three tiles counted on both screens later.
  board.SelectCell({0, 0});
  board.OnTileSelected(4);
  board.SelectCell({1, 0});
  board.OnTileSelected(17);
  board.SelectCell({2, 0});
  board.OnTileSelected(20);
  // This leaves the editor scene, so the references taken above are not used again; the later
  // checks read the instance pointers afresh.
  LevelEditorController::RunCommand("Level.Play");
  app.StepSeconds(1);
  ASSERT_NE(MainController::instance, nullptr);
  ASSERT_NE(Board::instance, nullptr);
  EXPECT_EQ(Board::instance->size(), 4);
  EXPECT_EQ(Board::instance->tiles().size(), 3u);

  CUtils::LoadScene(1, false);  // home, as the pause dialog's home button asks
  app.StepSeconds(1);
  ASSERT_NE(BoardEditor::instance, nullptr);
  EXPECT_EQ(MainController::instance, nullptr);
  EXPECT_EQ(BoardEditor::instance->tiles().size(), 3u);
  // The handler and the test level are set through the classes and not through the app, so they
  // are cleared here to keep them from reaching a later test in the same process.
  LevelEditorController::SetPlayHandler(nullptr);
  MainController::SetTestLevel(nullptr);
}

}  // namespace tarvex
