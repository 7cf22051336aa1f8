// The designer's command-line tools, run as a designer would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/TempDir.h"
#include "support/RunCommand.h"

namespace tarvex {
namespace {

// The game binary with `args`; what it says on stderr stays out of the output.
testing::CommandResult RunTarvex(const std::string& args) {
  return testing::RunCommand(std::string(TARVEX_EXE) + " " + args, true);
}

// Files the commands read, in a folder of this run's own that goes when the tests end.
std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
  static const engine::testing::TempDir dir;
  auto path = dir.Path() / name;
  std::ofstream(path) << text;
  return path;
}

TEST(GenCommand, SameSeedGivesTheSameLevelByteForByte) {
  const std::string args = "gen --seed 7 --size 5 --mode Star --move-count 40";
  auto a = RunTarvex(args);
  auto b = RunTarvex(args);
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.output, b.output);
  auto level = nlohmann::json::parse(a.output);
  EXPECT_EQ(level["size"], 5);
  EXPECT_EQ(level["maps"].size(), 25u);
  EXPECT_EQ(level["mode"], 1);
  EXPECT_NE(RunTarvex("gen --seed 8 --size 5 --mode Star --move-count 40").output, a.output);
}

TEST(SolveCommand, AnUnscrambledLevelNeedsNoMoves) {
  auto gen = RunTarvex("gen --seed 3 --size 4 --move-count 0");
  ASSERT_EQ(gen.exitCode, 0);
  auto file = WriteTemp("tarvex-solved.json", gen.output);
  auto solved = RunTarvex("solve " + file.string());
  ASSERT_EQ(solved.exitCode, 0);
  auto result = nlohmann::json::parse(solved.output);
  EXPECT_TRUE(result["solvable"]);
  EXPECT_TRUE(result["optimal"]);
  EXPECT_EQ(result["moves"], 0);
  EXPECT_TRUE(result["solution"].empty());
}

TEST(SolveCommand, ScrambledLevelSolvesWithinItsScramble) {
  auto gen = RunTarvex("gen --seed 11 --size 4 --move-count 6");
  ASSERT_EQ(gen.exitCode, 0);
  auto level = nlohmann::json::parse(gen.output);
  auto file = WriteTemp("tarvex-scrambled.json", gen.output);
  auto result =
      nlohmann::json::parse(RunTarvex("solve " + file.string() + " --max-seconds 20").output);
  EXPECT_TRUE(result["solvable"]);
  EXPECT_LE(result["moves"].get<int>(), level["targetMove"].get<int>());
  EXPECT_EQ(result["solution"].size(), result["moves"].get<size_t>());
}

TEST(SolveCommand, BadFilesAreClearErrors) {
  EXPECT_EQ(RunTarvex("solve /nonexistent/level.json").exitCode, 2);
  EXPECT_EQ(RunTarvex("solve " + WriteTemp("tarvex-bad.json", "{not json").string()).exitCode, 2);
  // Two start cells: no board can play it.
  auto twoStarts =
      WriteTemp("tarvex-twostarts.json", R"({"size":1,"maps":[{"type":0,"paths":[0]}],"mode":0})");
  EXPECT_EQ(RunTarvex("solve " + twoStarts.string()).exitCode, 2);
  // A folder is no file to read, not a level with a syntax error.
  const auto folder = WriteTemp("tarvex-level.json", "").parent_path();
  auto said = testing::RunCommand(std::string(TARVEX_EXE) + " solve " + folder.string() + " 2>&1");
  EXPECT_EQ(said.exitCode, 2);
  EXPECT_NE(said.output.find("cannot read"), std::string::npos) << said.output;
}

// One move format: what solve prints is a script sim plays and verify accepts, for a shipped
// level of each mode.
TEST(SolveCommand, ItsSolutionPlaysInSimToTheGoalInEveryMode) {
  const std::string content = TARVEX_CONTENT_DIR;
  struct Case {
    const char* level;
    const char* solveArgs;
  };
  // The moving level once more with a move per ball step, so that its solution has ball steps.
  const Case cases[] = {{"Classic/World_1/Level_5", ""},
                        {"Star/World_1/Level_5", ""},
                        {"Rotation/World_1/Level_5", ""},
                        {"Moving/World_1/Level_5", ""},
                        {"Daily/World_0/Level_5", ""},
                        {"Challenge/World_1/Level_5", ""},
                        {"Moving/World_1/Level_30", "--moves-per-ball-step 1 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.solveArgs);
    const std::string file = content + "/" + c.level + ".json";
    auto solved = RunTarvex("solve " + std::string(c.solveArgs) + file);
    ASSERT_EQ(solved.exitCode, 0);
    ASSERT_TRUE(nlohmann::json::parse(solved.output)["solvable"]);
    auto script = WriteTemp("tarvex-solution.json", solved.output);
    auto sim = RunTarvex("sim --level " + file + " --script " + script.string());
    EXPECT_EQ(RunTarvex("content verify --level " + file + " --script " + script.string()).exitCode,
              0);
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const std::string out = sim.output.substr(0, sim.output.find_last_not_of('\n') + 1);
    const auto last = nlohmann::json::parse(out.substr(out.rfind('\n') + 1));
    EXPECT_EQ(last["levelStatus"], "Completed") << last.dump();
    EXPECT_TRUE(last["ballAtGoal"].get<bool>()) << last.dump();
  }
}

TEST(ContentCommand, VerifyOfOneLevelSaysWhyTheMovesFail) {
  const std::string file = std::string(TARVEX_CONTENT_DIR) + "/Classic/World_1/Level_5.json";
  auto none = WriteTemp("tarvex-nomoves.json", R"({"solution":[]})");
  auto verify = testing::RunCommand(std::string(TARVEX_EXE) + " content verify --level " + file +
                                    " --script " + none.string());
  EXPECT_EQ(verify.exitCode, 1);
  EXPECT_NE(verify.output.find("do not complete the track"), std::string::npos) << verify.output;
  EXPECT_EQ(RunTarvex("content verify --level " + file).exitCode, 2);
}

TEST(SimCommand, RefusesAMoveListWithSomethingElseInIt) {
  auto script = WriteTemp("tarvex-badmoves.json", R"({"solution":[{"moveBall":false},{"x":1}]})");
  const std::string file = std::string(TARVEX_CONTENT_DIR) + "/Classic/World_1/Level_5.json";
  auto sim = testing::RunCommand(std::string(TARVEX_EXE) + " sim --level " + file + " --script " +
                                 script.string());
  EXPECT_EQ(sim.exitCode, 2);
  EXPECT_NE(sim.output.find("move 1"), std::string::npos) << sim.output;
}

// A group of commands names the word it does not know, and asks for a command only when none came.
TEST(CommandGroups, SayWhatIsWrongWithTheWordAfterThem) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"content frob", "not expected: frob"},
      {"prefs frob", "not expected: frob"},
      {"content", "A subcommand is required"},
      {"prefs", "A subcommand is required"},
  };
  for (const Case& c : cases) {
    auto said = testing::RunCommand(std::string(TARVEX_EXE) + " " + c.args + " 2>&1");
    EXPECT_EQ(said.exitCode, 2) << c.args;
    EXPECT_NE(said.output.find(c.says), std::string::npos) << c.args << ": " << said.output;
  }
}

}  // namespace
}  // namespace tarvex
