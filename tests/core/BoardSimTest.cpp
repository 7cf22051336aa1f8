// The headless sim behind `tarvex sim`: its output lines, the stand-in controller's outcomes,
// and clear refusals of bad level files and scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BoardSim.h"
#include "core/level/DataSerialize.h"
#include "core/support/BoardFixture.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;
using nlohmann::json;

// Runs the sim and parses each output line as a JSON document of its own. A line that is not valid
// JSON throws, which fails the calling test.
std::vector<json> Play(BoardSim::Options options) {
  std::vector<json> out;
  for (const std::string& line : BoardSim::Run(options)) out.push_back(json::parse(line));
  return out;
}

// Sliding (1,1) down into the gap at (1,0) joins start to goal in one move. The tile at (3,2) is a
// spare that can use up moves without touching the track.
const std::vector<std::string> kLevel = {
    ".   .   .   .",
    ".   .   .   NUD",
    ".   NLR .   .",
    "SR  .   NLR GL",
};

TEST(BoardSim, OneLinePerStepThenTheFinalState) {
  BoardSim::Options options;
  // With a target of 2, the first slide leaves currentMove 1 and remainMove 1. Undo and redo go to
  // 0 and back to 1, and the drag that closes the track makes it 2.
  options.levels = {MakeLevel(kLevel, Mode::Classic, 2)};
  options.script = json::parse(R"([
    {"slide":[3,2],"dir":"Up"},
    {"wait":0.5},
    {"undo":true},
    {"redo":true},
    {"drag":[1,1],"by":[0,-0.6],"seconds":0.3}
  ])");
  std::vector<json> lines = Play(options);
  // Five script steps give five lines, and the final state adds the sixth.
  ASSERT_EQ(lines.size(), 6u);
  const char* fields[] = {"levelStatus",
                          "levelScore",
                          "currentMove",
                          "targetMove",
                          "remainMove",
                          "bestMove",
                          "ballTile",
                          "ballOutPath",
                          "starCollected",
                          "currentStarCollected",
                          "challengeLevelIndex",
                          "challengeScore",
                          "time"};
  for (std::size_t i = 0; i < 5; ++i) {
    // Steps are numbered from zero, in script order.
    EXPECT_EQ(lines[i]["step"], i);
    for (const char* f : fields) EXPECT_TRUE(lines[i].contains(f)) << f;
  }
  EXPECT_EQ(lines[0]["currentMove"], 1);
  EXPECT_EQ(lines[0]["remainMove"], 1);
  EXPECT_EQ(lines[0]["ballTile"], json::array({0, 0}));
  EXPECT_EQ(lines[0]["ballOutPath"], "Right");
  EXPECT_EQ(lines[2]["currentMove"], 0) << "undo takes the move back";
  EXPECT_EQ(lines[3]["currentMove"], 1) << "redo is hidden in play but still interactable";
  // A flick: the slide finishes its 0.15 s animation after the step.
  EXPECT_EQ(lines[4]["levelStatus"], "Playing");

  // The run goes on after the script until the ball has arrived, so the last step still says
  // "Playing" while this line has the ball on the goal at (3,0). There is no way out of the goal,
  // so ballOutPath is null.
  const json& final = lines.back();
  EXPECT_EQ(final["final"], true);
  EXPECT_EQ(final["ballAtGoal"], true);
  EXPECT_EQ(final["ballDestroyed"], false);
  EXPECT_EQ(final["ballTile"], json::array({3, 0}));
  EXPECT_EQ(final["ballOutPath"], nullptr);
  // The whole object is compared, so a missing or additional callback count fails as well; the
  // order of the keys does not matter.
  EXPECT_EQ(final["calls"],
            json::parse(R"({"OnComplete":1,"OnBallToGoal":1,"OnFailed":0,"OnBallDestroy":0})"));
  EXPECT_EQ(final["levelScore"], 3);
  EXPECT_EQ(final["currentMove"], 2);
  // The stored values show that the result was also saved as progress, not just held by the board.
  EXPECT_EQ(final["storedBestMove"], 2);
  EXPECT_EQ(final["storedCurrentNumStar"], 3);
  EXPECT_EQ(final["storedNumStar"], 3);
}

TEST(BoardSim, AShortDragSnapsBackAndTapsTurn) {
  Level level = MakeLevel(
      {
          ".   .    .   .",
          ".   .    .   .",
          ".   NUD@ .   .",
          "SR  .    NLR GL",
      },
      Mode::Rotation, 4);
  BoardSim::Options options;
  options.levels = {level};
  options.script = json::parse(R"([
    {"drag":[1,1],"by":[0,-0.4],"seconds":2},
    {"tap":[1,1]},
    {"slide":[1,1],"dir":"Down"}
  ])");
  std::vector<json> lines = Play(options);
  EXPECT_EQ(lines[0]["currentMove"], 0) << "0.4 widths, slowly: back to its cell";
  // The turn is recorded when its animation ends, before the next step begins.
  EXPECT_EQ(lines[2]["currentMove"], 2);
  EXPECT_EQ(lines[2]["levelStatus"], "Completed");
}

TEST(BoardSim, AMovingLevelLeftAloneLosesItsBall) {
  BoardSim::Options options;
  options.levels = {MakeLevel(
      {
          ".   .   .   .",
          ".   .   .   .",
          ".   .   .   .",
          "SR  NLR .   GL",
      },
      Mode::Moving)};
  options.script = json::parse(R"([{"accelerate":true},{"wait":0.1},{"accelerate":false}])");
  std::vector<json> lines = Play(options);
  const json& final = lines.back();
  EXPECT_EQ(final["levelStatus"], "Failed");
  // A lost level reports -1 as its score.
  EXPECT_EQ(final["levelScore"], -1);
  EXPECT_EQ(final["ballDestroyed"], true);
  EXPECT_EQ(final["calls"]["OnFailed"], 1);
  EXPECT_EQ(final["calls"]["OnBallDestroy"], 1);
  // Accelerate ends the countdown; after 0.1 s at 0.2875 s per start tile the rest of it takes
  // (1 - 0.1 / 0.2875) x 2.875 s, then the straight 5 s.
  EXPECT_NEAR(final["time"].get<double>(), 0.1 + (1 - 0.1 / 0.2875) * 2.875 + 5, 0.05);
}

TEST(BoardSim, SeveralLevelsAreOneChallengeRun) {
  BoardSim::Options options;
  Level level = MakeLevel(kLevel, Mode::Challenge);
  // The same board twice, so the same slide solves both. The wait in the script spans the change
  // of level; without it the third step would not yet have the second board to play on.
  options.levels = {level, level};
  options.script = json::parse(R"([
    {"slide":[1,1],"dir":"Down"},
    {"wait":3},
    {"slide":[1,1],"dir":"Down"}
  ])");
  std::vector<json> lines = Play(options);
  EXPECT_EQ(lines[1]["challengeLevelIndex"], 1);
  EXPECT_EQ(lines[1]["levelStatus"], "Playing");
  const json& final = lines.back();
  // One goal per level, counted over the whole run and not reset by the change of level.
  EXPECT_EQ(final["calls"]["OnBallToGoal"], 2);
  EXPECT_NEAR(final["challengeScore"].get<double>(), 36, 0.05);
  EXPECT_EQ(final["ballAtGoal"], true);
}

TEST(BoardSim, GuidedPlayRefusesMovesOffTheSolution) {
  Level level = MakeLevel(kLevel, Mode::Classic, 1);
  // The solution is (1,1) down to (1,0). The first two scripted slides both lead into empty cells
  // and would be legal in free play, so only the guide can refuse them.
  level.moves = std::vector<AMove>{Slide(1, 1, 1, 0)};
  BoardSim::Options options;
  options.levels = {level};
  options.guide = true;
  options.script = json::parse(R"([
    {"slide":[3,2],"dir":"Up"},
    {"slide":[1,1],"dir":"Right"},
    {"slide":[1,1],"dir":"Down"}
  ])");
  std::vector<json> lines = Play(options);
  // A refused slide is not an error: the step still writes its line, with the move count
  // unchanged.
  EXPECT_EQ(lines[0]["currentMove"], 0);
  EXPECT_EQ(lines[1]["currentMove"], 0);
  EXPECT_EQ(lines[2]["levelStatus"], "Completed");
}

TEST(BoardSimInput, BadScriptsAreRefusedWithTheStepNamed) {
  // These cover a script that is no array, a step that is no object, unknown actions and
  // directions, coordinate lists that are too short, a missing duration, negative or excessive
  // times, and flags of the wrong value or type.
  const char* bad[] = {
      R"({"slide":[0,0]})",
      R"([{"slide":[0,0],"dir":"Sideways"}])",
      R"([{"slide":[0],"dir":"Up"}])",
      R"([{"drag":[1,1],"by":[1],"seconds":1}])",
      R"([{"drag":[1,1],"by":[1,0]}])",
      R"([{"wait":-1}])",
      R"([{"wait":4e7}])",
      R"([{"drag":[1,1],"by":[1,0],"seconds":1e9}])",
      R"([{"tap":[1,1]}, {"jump":true}])",
      R"([{"undo":false}])",
      R"([{"accelerate":1}])",
      R"([42])",
  };
  for (const char* text : bad) {
    // Each text has to be well-formed JSON, because a parse error from json::parse is a different
    // exception type and would fail this check.
    EXPECT_THROW(BoardSim::ValidateScript(json::parse(text)), BoardSim::InputError) << text;
  }
  // The message matters here, so the exception is caught by hand. Steps count from zero, which
  // makes the faulty second step "step 1". If nothing is thrown, FAIL ends the test.
  try {
    BoardSim::ValidateScript(json::parse(R"([{"wait":1},{"jump":true}])"));
    FAIL();
  } catch (const BoardSim::InputError& e) {
    EXPECT_NE(std::string(e.what()).find("step 1"), std::string::npos) << e.what();
  }
}

TEST(BoardSimInput, BadLevelFilesAreRefused) {
  StoreDir dir;
  // Writes a file into the temporary directory and returns its path. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk before a loader opens the
  // file.
  auto write = [&](const std::string& name, const std::string& text) {
    std::filesystem::path file = dir.path() / name;
    std::ofstream(file) << text;
    return file;
  };
  Level noGoal = MakeLevel({"SR NLR", ".  ."});
  Level good = MakeLevel(kLevel);
  // missing.json is never written, so it stands for a path that does not exist. The last entry
  // holds the lowest 32-bit integer, whose negation does not fit the type.
  const std::filesystem::path files[] = {
      write("broken.json", "{\"size\": 4, \"maps\": ["),
      write("nomaps.json", "{\"size\": 4}"),
      write("nogoal.json", DataSerialize::Serialize(noGoal)),
      dir.path() / "missing.json",
      write("badmode.json", R"({"mode":9,"size":2})"),
      write("farmoves.json", R"({"size":2,"targetMove":-2147483648})"),
  };
  for (const auto& file : files) {
    EXPECT_THROW(BoardSim::LoadLevelFile(file), BoardSim::InputError) << file;
  }
  // A directory exists and so is not a missing file; it has to be reported by a message of its
  // own.
  try {
    BoardSim::LoadLevelFile(dir.path());
    FAIL();
  } catch (const BoardSim::InputError& e) {
    EXPECT_NE(std::string(e.what()).find("is a directory"), std::string::npos) << e.what();
  }
  // Writing and reading back has to give an equal level, which also shows that the loader does not
  // simply refuse everything.
  Level read = BoardSim::LoadLevelFile(write("good.json", DataSerialize::Serialize(good)));
  EXPECT_EQ(read, good);
  // A script cut off in the middle has to surface as InputError too, not as the JSON library's own
  // exception.
  EXPECT_THROW(BoardSim::LoadScriptFile(write("script.json", "[{\"wait\":")), BoardSim::InputError);
}

}  // namespace
}  // namespace tarvex::testing
