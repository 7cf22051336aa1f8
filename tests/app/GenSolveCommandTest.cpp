// The designer's command-line tools, run as a designer would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace tarvex {
namespace {

// The game binary with `args`; what it says on stderr stays out of the output.
testing::CommandResult RunTarvex(const std::string& args) {
  return testing::RunCommand(std::string(TARVEX_EXE) + " " + args, true);
}


std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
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
  auto result = nlohmann::json::parse(RunTarvex("solve " + file.string() + " --max-seconds 20").output);
  EXPECT_TRUE(result["solvable"]);
  EXPECT_LE(result["moves"].get<int>(), level["targetMove"].get<int>());
  EXPECT_EQ(result["solution"].size(), result["moves"].get<size_t>());
}

TEST(SolveCommand, BadFilesAreClearErrors) {
  EXPECT_EQ(RunTarvex("solve /nonexistent/level.json").exitCode, 2);
  EXPECT_EQ(RunTarvex("solve " + WriteTemp("tarvex-bad.json", "{not json").string()).exitCode, 2);
  // Two start cells: no board can play it.
  auto twoStarts = WriteTemp(
      "tarvex-twostarts.json",
      R"({"size":1,"maps":[{"type":0,"paths":[0]}],"mode":0})");
  EXPECT_EQ(RunTarvex("solve " + twoStarts.string()).exitCode, 2);
}

}  // namespace
}  // namespace tarvex
