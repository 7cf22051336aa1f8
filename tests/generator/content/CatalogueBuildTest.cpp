// Building and verifying a small catalogue: seeds give the same levels whatever the thread
// count, built levels keep every catalogue rule, and verify names each kind of damage.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/level/DataSerialize.h"
#include "generator/content/CatalogueBuilder.h"
#include "generator/content/CatalogueCheck.h"
#include "generator/content/CatalogueLevelMap.h"
#include "generator/content/CataloguePlan.h"
#include "generator/content/CatalogueVerifier.h"

namespace tarvex::LevelGenerate {
namespace {

namespace fs = std::filesystem;
using Mode = Level::LevelMode;

// The first two levels of every set, and one later level of the modes that change most with
// difficulty.
std::vector<CatalogueEntry> SmallPlan() {
  // Entries keep the order in which the sets and their levels are listed, and the tests rely on
  // it: built levels are matched to plan entries by index.
  std::vector<CatalogueEntry> plan;
  for (const std::string& set : CataloguePlan::SetNames()) {
    for (const CatalogueEntry& e : CataloguePlan::Only(set)) {
      // World and level count from 0, so these are the eleventh level of the second Moving world
      // and the thirty-first of the first Rotation world.
      const bool later = (set == "Moving" && e.world == 1 && e.level == 10) ||
                         (set == "Rotation" && e.world == 0 && e.level == 30);
      // A second moving teaching level (par 1 with a gap) takes long to find; one is enough.
      const bool first = e.world == 0 && (e.level == 0 || (e.level == 1 && set != "Moving"));
      if (first || later) plan.push_back(e);
    }
  }
  return plan;
}

// Reads the whole file in binary, so that two files can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content of the file. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before a caller reads it back.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Owns a fresh directory under the system's temporary path and deletes it with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "tarvex-catalogue-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // With the error_code overload a failed removal does not throw, which in a destructor would
    // end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Builds the small catalogue once and shares it between the tests of the suite. Tests must leave
// the shared directory and levels as they are, and damage a copy from Copy instead.
class SmallCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plan_ = new std::vector<CatalogueEntry>(SmallPlan());
    dir_ = new TempDir;
    CatalogueBuilder::Options options;
    // Tests that build or write again pass this same seed, 11, to get the same levels and
    // manifest. Change it there as well.
    options.seed = 11;
    // Three jobs here against one in the thread test is what makes that comparison mean something.
    options.jobs = 3;
    built_ = new std::vector<CatalogueBuilder::Built>(CatalogueBuilder::BuildAll(*plan_, options));
    CatalogueBuilder::Write(dir_->path(), *built_, options.seed);
  }
  static void TearDownTestSuite() {
    delete built_;
    delete dir_;
    delete plan_;
  }

  // A copy of the built catalogue to damage.
  fs::path Copy(const std::string& name) {
    // The copy lives in the scratch directory of the running test, so each name must be new within
    // one test and the copy goes away with it.
    const fs::path copy = scratch_.path() / name;
    fs::copy(dir_->path(), copy, fs::copy_options::recursive);
    return copy;
  }

  // Checks a directory against the small plan, not the full one, and returns one text per failure.
  // An empty list means that the catalogue passed.
  static std::vector<std::string> Verify(const fs::path& dir) {
    CatalogueVerifier::Options options;
    options.jobs = 2;
    return CatalogueVerifier::Verify(dir, *plan_, options);
  }

  static inline std::vector<CatalogueEntry>* plan_ = nullptr;
  static inline TempDir* dir_ = nullptr;
  static inline std::vector<CatalogueBuilder::Built>* built_ = nullptr;
  // Not static: each test gets its own fixture object, and so its own empty directory.
  TempDir scratch_;
};

TEST_F(SmallCatalogue, BuiltLevelsKeepEveryRule) {
  ASSERT_EQ(built_->size(), plan_->size());
  for (const CatalogueBuilder::Built& b : *built_) {
    SCOPED_TRACE(b.entry.ResourcePath());
    EXPECT_EQ(CatalogueCheck::Full(b.entry, b.level), std::vector<std::string>{});
    // The lower bound for par drops by one for every forty attempts the builder needed. With
    // minPar 5 and attempt 85, 85 / 40 is 2, so a par of 3 still passes.
    EXPECT_GE(b.level.targetMove, b.entry.minPar - b.attempt / 40);
    EXPECT_EQ(b.level.mode, b.entry.mode);
    EXPECT_EQ(b.level.moveBall, b.entry.mode == Mode::Moving);
  }
}

TEST_F(SmallCatalogue, VerifiesClean) {
  // The damage tests lean on this: if the untouched catalogue had failures, a failure found in a
  // copy would prove nothing about the damage.
  EXPECT_EQ(Verify(dir_->path()), std::vector<std::string>{});
}

TEST_F(SmallCatalogue, FilesSitAtTheirResourcePaths) {
  for (const char* path :
       {"Classic/World_0/Level_0.json", "Star/World_0/Level_1.json",
        "ContrastResources25/Star/World_0/Level_1.json", "Daily/World_0/Level_0.json",
        "Challenge/World_0/Level_1.json", "Config/level_map.json",
        "ContrastResources25/Config/level_map.json", "Catalogue/manifest.json"}) {
    EXPECT_TRUE(fs::exists(dir_->path() / path)) << path;
  }
}

TEST_F(SmallCatalogue, SameSeedSameLevelsWhateverTheThreads) {
  // The six entries are a prefix of the shared plan, so index i means the same level here and in
  // built_.
  std::vector<CatalogueEntry> plan(plan_->begin(), plan_->begin() + 6);
  CatalogueBuilder::Options options;
  options.seed = 11;
  options.jobs = 1;
  const auto one = CatalogueBuilder::BuildAll(plan, options);
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].level, (*built_)[i].level) << plan[i].ResourcePath();
    EXPECT_EQ(one[i].seed, (*built_)[i].seed);
  }
  // Another catalogue seed gives other levels.
  const CatalogueBuilder::Built other = CatalogueBuilder::BuildOne(plan[1], 12);
  // Same entry, seed 12 instead of 11: the boards must differ, which shows that the seed really
  // reaches the generator.
  EXPECT_NE(other.level.maps, (*built_)[1].level.maps);
}

TEST_F(SmallCatalogue, LevelMapsKeepEveryWorldWhole) {
  for (const std::string dir : {"", "ContrastResources25"}) {
    const auto table = DataSerialize::Deserialize<CatalogueLevelMap::Table>(
        Read(dir_->path() / (CatalogueLevelMap::ResourcePath(dir) + ".json")));
    // Both version keys must be in the file, even where a version reorders nothing.
    EXPECT_TRUE(table.count("2.0"));
    EXPECT_TRUE(table.count("2.1"));
    EXPECT_EQ(CatalogueLevelMap::Problems(table), std::vector<std::string>{});
  }
}

// Builds a map from made-up pars, then breaks it by hand one step at a time and counts the
// problems reported.
TEST(CatalogueLevelMap, OrdersEachWorldByParAndFindsBadEntries) {
  std::vector<CatalogueLevelMap::Par> pars;
  for (const CatalogueEntry& e : CataloguePlan::Only("Classic")) {
    // World 0 gets falling pars, 3, 2 and 1 for levels 0, 1 and 2, so its order must be reversed.
    // World 1 gets 5 throughout, and with equal pars its levels stay where they are and add no
    // entries.
    if (e.world < 2 && e.level < 3) pars.push_back({e, e.world == 0 ? 3 - e.level : 5});
  }
  CatalogueLevelMap::Table table = CatalogueLevelMap::Build(pars, "");
  // World 0 has pars 3, 2, 1: position 0 loads level 2 and position 2 loads level 0.
  EXPECT_EQ(table["2.1"][Mode::Classic], (std::map<int, int>{{0, 2}, {2, 0}}));
  EXPECT_TRUE(table["2.0"][Mode::Classic].empty());
  EXPECT_TRUE(CatalogueLevelMap::Problems(table).empty());

  // Worlds hold 60 levels, so 61 is the second level of world 1, while position 1 belongs to world
  // 0.
  table["2.1"][Mode::Classic][1] = 61;  // into world 1
  // Position 2 already loads level 0 from the build above, so this makes a second one.
  table["2.1"][Mode::Classic][0] = 0;   // two positions load level 0
  EXPECT_EQ(CatalogueLevelMap::Problems(table).size(), 3u);
  // A version that is absent altogether adds one more problem to the three above.
  table.erase("2.0");
  EXPECT_EQ(CatalogueLevelMap::Problems(table).size(), 4u);
}

// A build killed mid-write used to leave a manifest that failed every later build.
TEST_F(SmallCatalogue, ABuildRecoversFromADamagedManifest) {
  const fs::path dir = Copy("recover");
  std::string text = Read(dir / "Catalogue/manifest.json");
  // Keeping the first third cuts the JSON off in the middle, as an interrupted write would.
  WriteText(dir / "Catalogue/manifest.json", text.substr(0, text.size() / 3));
  CatalogueBuilder::Write(dir, *built_, 11);
  EXPECT_EQ(Verify(dir), std::vector<std::string>{});
  // The rewritten manifest must match the old one byte for byte, so nothing of the damaged text
  // may find its way into it.
  EXPECT_EQ(Read(dir / "Catalogue/manifest.json"), text);
}

// Each case damages its own fresh copy in one way and looks for the failure that names it. Other
// failures may appear beside it, since one edit can break several rules: raising a par by one is
// listed twice here, for the solver's message and for the manifest's.
TEST_F(SmallCatalogue, VerifyNamesEachKindOfDamage) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* file;     // the failure names this file
    const char* message;  // and says this
  };
  // Makes a damage step that loads a level, edits it and writes it back as valid JSON, so the
  // check under test is reached and not the parser's. The inner lambda captures by value because
  // it runs after this call has returned.
  auto editLevel = [](const char* path, std::function<void(Level&)> edit) {
    return [path, edit](const fs::path& dir) {
      Level level = DataSerialize::Deserialize<Level>(Read(dir / path));
      edit(level);
      WriteText(dir / path, DataSerialize::Serialize(level));
    };
  };
  const std::vector<Case> cases = {
      {"par off by one",
       editLevel("Classic/World_0/Level_1.json", [](Level& l) { ++l.targetMove; }),
       "Classic/World_0/Level_1.json", "shortest solution takes"},
      {"moves cut short",
       editLevel("Challenge/World_0/Level_0.json", [](Level& l) { l.moves->pop_back(); }),
       "Challenge/World_0/Level_0.json", "moves do not solve it"},
      {"hint path reversed",
       editLevel("Classic/World_0/Level_0.json",
                 [](Level& l) { std::reverse(l.hintPath->begin(), l.hintPath->end()); }),
       "Classic/World_0/Level_0.json", "hintPath"},
      {"a star taken away",
       editLevel("Star/World_0/Level_0.json",
                 [](Level& l) {
                   for (TileP& t : *l.maps) {
                     // Stops at the first star, so exactly one is lost.
                     if (t.hasStar) {
                       t.hasStar = false;
                       break;
                     }
                   }
                 }),
       "Star/World_0/Level_0.json", "three stars"},
      {"a moving level that stopped rolling",
       editLevel("Moving/World_0/Level_0.json", [](Level& l) { l.moveBall = false; }),
       "Moving/World_0/Level_0.json", "ball"},
      {"file missing", [](const fs::path& d) { fs::remove(d / "Rotation/World_0/Level_1.json"); },
       "Rotation/World_0/Level_1.json", "missing"},
      {"not JSON", [](const fs::path& d) { WriteText(d / "Daily/World_0/Level_1.json", "{"); },
       "Daily/World_0/Level_1.json", "does not load"},
      {"the same board twice",
       [](const fs::path& d) {
         // Level_1 exists already, and copy_file reports an error for an existing target unless
         // told to overwrite.
         fs::copy_file(d / "Classic/World_0/Level_0.json", d / "Classic/World_0/Level_1.json",
                       fs::copy_options::overwrite_existing);
       },
       "Classic/World_0/Level_1.json", "same board"},
      {"an extra file",
       [](const fs::path& d) {
         // The small plan holds just levels 0 and 1 of this world, so Level_7 is a file that no
         // entry accounts for.
         fs::copy_file(d / "Classic/World_0/Level_0.json", d / "Classic/World_0/Level_7.json");
       },
       "Classic/World_0", "level files"},
      {"a level map entry leaving its world",
       [](const fs::path& d) {
         // Positions 5 and 65 swap their levels, so each level is still loaded once. What is wrong
         // is that 5 lies in world 0 and 65 in world 1.
         WriteText(d / "Config/level_map.json", R"({"2.0":{},"2.1":{"Star":{"5":65,"65":5}}})");
       },
       "Config/level_map.json", "leaves its world"},
      {"no manifest", [](const fs::path& d) { fs::remove(d / "Catalogue/manifest.json"); },
       "Star/World_0/Level_0", "not in the manifest"},
      {"a manifest cut short",
       [](const fs::path& d) {
         std::string text = Read(d / "Catalogue/manifest.json");
         WriteText(d / "Catalogue/manifest.json", text.substr(0, text.size() / 2));
       },
       "Catalogue/manifest.json", "is damaged"},
      {"a par the manifest does not know",
       editLevel("Classic/World_0/Level_1.json", [](Level& l) { ++l.targetMove; }),
       "Classic/World_0/Level_1.json", "the manifest says"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Copy("case" + std::to_string(n++));
    c.damage(dir);
    const std::vector<std::string> failures = Verify(dir);
    bool found = false;
    for (const std::string& f : failures) {
      // One failure must hold both the file and the message. Finding them in two different
      // failures does not count.
      found =
          found || (f.find(c.file) != std::string::npos && f.find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(failures);
  }
}

}  // namespace
}  // namespace tarvex::LevelGenerate
