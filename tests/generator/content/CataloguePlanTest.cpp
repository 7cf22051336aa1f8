// The catalogue plan: what ships where, and difficulty that never falls back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generator/content/CataloguePlan.h"

namespace tarvex::LevelGenerate {
namespace {

using Mode = Level::LevelMode;

// Compares the count of every world with the table, then the sum with the full plan.
TEST(CataloguePlan, CountsPerSetAndWorld) {
  struct Case {
    std::string set;
    int worlds;
    std::vector<int> perWorld;  // empty: 60 each
  };
  const std::vector<Case> cases = {
      {"Classic", 20, {}},
      {"Star", 24, {}},
      {"Rotation", 10, {}},
      {"Moving", 8, {}},
      {"ContrastResources25", 1, {}},
      {"Daily", 1, {67}},
      {"Challenge", 9, {32, 32, 194, 137, 95, 89, 90, 66, 129}},
  };
  std::size_t total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    std::map<int, int> counts;
    // A world seen for the first time starts at zero, so the map ends up with one key for each
    // world that has levels.
    for (const CatalogueEntry& e : CataloguePlan::Only(c.set)) ++counts[e.world];
    // Stops on a wrong number of worlds before the world number is used as an index into perWorld.
    ASSERT_EQ(static_cast<int>(counts.size()), c.worlds);
    for (const auto& [world, count] : counts) {
      EXPECT_EQ(count, c.perWorld.empty() ? 60 : c.perWorld[world]) << "world " << world;
      total += static_cast<std::size_t>(count);
    }
  }
  // The table adds up to 4711 levels: 63 worlds of 60, 67 daily and 864 challenge levels. A set in
  // the full plan that the table does not list would show up here as a difference.
  EXPECT_EQ(CataloguePlan::Full().size(), total);
  EXPECT_TRUE(CataloguePlan::Only("Nope").empty());
}

TEST(CataloguePlan, ResourcePathsAreUniqueAndInTheCatalogueLayout) {
  std::set<std::string> paths;
  for (const CatalogueEntry& e : CataloguePlan::Full()) {
    // insert returns false in second when the path is already there, which catches two entries
    // that would share one file.
    EXPECT_TRUE(paths.insert(e.ResourcePath()).second) << e.ResourcePath();
  }
  for (const char* p :
       {"Star/World_3/Level_17", "ContrastResources25/Star/World_0/Level_4",
        "Daily/World_0/Level_66", "Challenge/World_8/Level_128", "Moving/World_7/Level_59"}) {
    EXPECT_TRUE(paths.count(p)) << p;
  }
  // Levels count from 0, so the 67 daily levels end at Level_66.
  EXPECT_FALSE(paths.count("Daily/World_0/Level_67"));
  EXPECT_FALSE(paths.count("ContrastResources25/Star/World_1/Level_0"));
}

// Compares neighbours, so it depends on Only returning the levels in playing order, world after
// world.
TEST(CataloguePlan, DifficultyRisesOverWorldsAndWithinEachWorld) {
  for (const std::string& set : CataloguePlan::SetNames()) {
    SCOPED_TRACE(set);
    const std::vector<CatalogueEntry> plan = CataloguePlan::Only(set);
    for (std::size_t i = 1; i < plan.size(); ++i) {
      const CatalogueEntry& a = plan[i - 1];
      const CatalogueEntry& b = plan[i];
      EXPECT_LE(a.size, b.size) << b.ResourcePath();
      EXPECT_LE(b.minPar, b.maxPar) << b.ResourcePath();
      // Par may drop where a new world begins, so it is compared within one world, and the first
      // levels of the worlds are compared below. Daily is left out of this rule, but its board
      // sizes are still checked.
      if (a.world == b.world && set != "Daily") {
        EXPECT_LE(a.minPar, b.minPar) << b.ResourcePath();
      }
    }
    // Each world starts no easier than the one before started.
    std::map<int, int> firstPar;
    // try_emplace keeps the value that is already there, so each world holds the minPar of its
    // first level.
    for (const CatalogueEntry& e : plan) firstPar.try_emplace(e.world, e.minPar);
    // The loop ends one short of the last world because each step looks at the next one. A set
    // with a single world compares nothing.
    for (auto it = firstPar.begin(); std::next(it) != firstPar.end(); ++it) {
      EXPECT_LE(it->second, std::next(it)->second) << "world " << std::next(it)->first;
    }
  }
}

TEST(CataloguePlan, BoardsGrowFromFourToSixAndFirstLevelsTeach) {
  for (const char* set : {"Classic", "Star", "Rotation", "Moving"}) {
    SCOPED_TRACE(set);
    const std::vector<CatalogueEntry> plan = CataloguePlan::Only(set);
    EXPECT_EQ(plan.front().size, 4);
    EXPECT_EQ(plan.back().size, 6);
    // The first five levels must allow a par of 1 and ask for no more than 3.
    for (int l = 0; l < 5; ++l) {
      EXPECT_EQ(plan[l].minPar, 1);
      EXPECT_LE(plan[l].maxPar, 3);
    }
  }
  // Challenge grows from 4 to 6 as well but is kept out of the loop above, so its first levels are
  // not held to the teaching pars.
  const std::vector<CatalogueEntry> challenge = CataloguePlan::Only("Challenge");
  EXPECT_EQ(challenge.front().size, 4);
  EXPECT_EQ(challenge.back().size, 6);
}

TEST(CataloguePlan, ModesAndFeaturesFollowTheSet) {
  for (const CatalogueEntry& e : CataloguePlan::Full()) {
    if (e.set == "Daily") {
      // Generated with stars, played as a daily level.
      EXPECT_EQ(e.mode, Mode::Daily);
      EXPECT_EQ(e.generatorMode, Mode::Star);
    } else {
      EXPECT_EQ(e.mode, e.generatorMode);
    }
    // A rotation level without a tile to turn could not show its mode, so the plan must ask for at
    // least one.
    if (e.mode == Mode::Rotation) {
      EXPECT_GE(e.rotateCount, 1) << e.ResourcePath();
    }
    // Both sides are truth values, so this works in both directions: the contrast set must have a
    // directory of its own, and the other sets must have none.
    EXPECT_EQ(e.directory.empty(), e.set != "ContrastResources25") << e.ResourcePath();
  }
}

}  // namespace
}  // namespace tarvex::LevelGenerate
