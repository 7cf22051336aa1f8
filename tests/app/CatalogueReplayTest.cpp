// The shipped catalogue played through the real board, tiles and ball: every sampled level's
// recorded solution completes it with full marks, moving levels in real time with the ball
// rolling, and the level map tables point at levels that exist. Set TARVEX_REPLAY_ALL=1 to play
// every level instead of the sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BoardSim.h"
#include "core/level/DataSerialize.h"
#include "generator/content/CataloguePlan.h"
#include "persistence/Config.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using LevelGenerate::CatalogueEntry;
using LevelGenerate::CataloguePlan;
using Mode = Level::LevelMode;
using nlohmann::json;

const fs::path kContent = TARVEX_CONTENT_DIR;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ReplayAll() {
  const char* all = std::getenv("TARVEX_REPLAY_ALL");
  return all && std::string(all) == "1";
}

// The first two and the last level of every world, and every 20th in between.
std::vector<CatalogueEntry> Sample() {
  std::vector<CatalogueEntry> plan = CataloguePlan::Full();
  if (ReplayAll()) return plan;
  std::vector<CatalogueEntry> sample;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const bool last = i + 1 == plan.size() || plan[i + 1].world != plan[i].world ||
                      plan[i + 1].set != plan[i].set;
    if (plan[i].level < 2 || plan[i].level % 20 == 0 || last) sample.push_back(plan[i]);
  }
  return sample;
}

TEST(CatalogueReplay, RecordedSolutionsCompleteTheLevelsOnTheRealBoard) {
  for (const CatalogueEntry& e : Sample()) {
    const std::string path = e.ResourcePath() + ".json";
    SCOPED_TRACE(path);
    Level level;
    ASSERT_NO_THROW(level = BoardSim::LoadLevelFile(kContent / path));
    ASSERT_TRUE(level.moves.has_value());
    BoardSim::Options options;
    options.levels = {level};
    options.script = BoardSim::StepsForMoves(*level.moves);
    std::vector<json> lines;
    for (const std::string& line : BoardSim::Run(options)) lines.push_back(json::parse(line));
    const json& final = lines.back();
    EXPECT_EQ(final["levelStatus"], "Completed");
    EXPECT_TRUE(final["ballAtGoal"].get<bool>()) << final.dump();
    EXPECT_EQ(final["currentMove"], level.targetMove);
    // Par in classic, rotation and moving levels, three stars in star and daily levels.
    if (e.mode != Mode::Challenge) {
      EXPECT_EQ(final["levelScore"], 3) << final.dump();
    }
    if (level.moveBall) {
      // Without the player's moves the rolling ball runs into a gap.
      json waits = json::array();
      for (const json& step : options.script) {
        if (step.contains("wait")) waits.push_back(step);
      }
      options.script = waits;
      EXPECT_EQ(json::parse(BoardSim::Run(options).back())["levelStatus"], "Failed");
    }
    if (::testing::Test::HasFailure()) return;  // one broken level is enough to read
  }
}

TEST(CatalogueReplay, LevelMapsPointAtShippedLevels) {
  for (const std::string directory : {"", CataloguePlan::kVariantDirectory}) {
    const std::string prefix = directory.empty() ? "" : directory + "/";
    SCOPED_TRACE(prefix + "Config/level_map");
    const auto table = DataSerialize::Deserialize<Config::LevelMapTable>(
        Read(kContent / (prefix + "Config/level_map.json")), false);
    ASSERT_TRUE(table.count(Config::defaultLevelVersion));
    ASSERT_TRUE(table.count(Config::currentLevelVersion));
    for (const auto& [version, modes] : table) {
      for (const auto& [mode, entries] : modes) {
        for (const auto& [from, to] : entries) {
          const int world = to / Config::GetLevelCount();
          ASSERT_EQ(from / Config::GetLevelCount(), world) << version << " " << from;
          ASSERT_LT(world, Config::GetWorldCount(mode));
          const bool variant = !directory.empty() && mode == Mode::Star && world == 0;
          const fs::path file = kContent / ((variant ? prefix : "") + Level::ModeName(mode) +
                                            "/World_" + std::to_string(world) + "/Level_" +
                                            std::to_string(to % Config::GetLevelCount()) + ".json");
          ASSERT_TRUE(fs::exists(file)) << file;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarvex
