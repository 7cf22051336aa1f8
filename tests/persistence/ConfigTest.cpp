/*
 * Checks how Config turns a mode, world and level into a loaded level, and the player facts this
 * depends on. The position is looked up in the level map table under the player's level version;
 * the entry found there, or else the position itself, decides which level is read. The version is
 * settled by Config::Init and kept in the encrypted store, so tests prepare the store first, call
 * Init, and restart to see what a later run reads. Worlds, unlock counts and the game settings are
 * covered as well.
 */
#include <atomic>

#include "StoreFixture.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"

namespace tarvex {
namespace {

using testing::StoreFixture;
using Mode = Level::LevelMode;

class ConfigTest : public StoreFixture {
 protected:
  // Loads the variant's table the way the loading screen does and waits for it.
  void LoadTable(const std::string& text) {
    // The callback holds a reference to this local, so WaitIdle must return before the function
    // does. The flag is atomic so that the callback may run on another thread.
    std::atomic<bool> completed{false};
    Config::LoadLevelMapTable(text, [&completed] { completed = true; });
    engine::Tasks::WaitIdle();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(completed);
    ASSERT_TRUE(Config::LevelMapTableReady());
  }

  // A missing level gives -1, so it shows up as a failed comparison instead of a null access. In
  // the test levels the number tells which one was read: 105 is world 1, level 5.
  static int TargetOf(const std::shared_ptr<Level>& level) {
    return level ? level->targetMove : -1;
  }
};

TEST(ConfigWorldTest, WorldCountsAndNames) {
  struct Case {
    Mode mode;
    int count;
    const char* first;
    const char* last;
  } cases[] = {{Mode::Classic, 20, "Cosmic", "Aries"},
               {Mode::Star, 24, "Ocean", "Magma"},
               {Mode::Rotation, 10, "Clove", "Jasmine"},
               {Mode::Moving, 8, "Brave", "Generous"}};
  // Worlds are counted from 0, so the count itself is the first index outside. An index out of
  // range gives an empty name.
  for (const Case& c : cases) {
    SCOPED_TRACE(Level::ModeName(c.mode));
    EXPECT_EQ(Config::GetWorldCount(c.mode), c.count);
    EXPECT_EQ(Config::GetWorldName(c.mode, 0), c.first);
    EXPECT_EQ(Config::GetWorldName(c.mode, c.count - 1), c.last);
    EXPECT_EQ(Config::GetWorldName(c.mode, c.count), "");
    EXPECT_EQ(Config::GetWorldName(c.mode, -1), "");
  }
  EXPECT_EQ(Config::GetWorldCount(Mode::Daily), 0);
  EXPECT_EQ(Config::GetWorldName(Mode::Daily, 0), "");
  EXPECT_EQ(Config::GetLevelCount(), 60);
}

TEST_F(ConfigTest, InstallFactsOfAFreshPlayer) {
  Config::Init();
  // The facts are read after a restart, so they have to come from the store.
  Restart();
  EXPECT_EQ(Config::GetLevelVersion(), "2.1");
  EXPECT_EQ(Config::GetInstallVersion(), TARVEX_VERSION_NAME);
  EXPECT_EQ(Config::GetInstallVersionCode(), TARVEX_VERSION_CODE);
  // Entering the home screen later changes nothing.
  CPlayerPrefs::SetInt("numof_enter_scene_Home", 3);
  EXPECT_EQ(Config::GetLevelVersion(), "2.1");
  EXPECT_EQ(Config::GetInstallVersionCode(), TARVEX_VERSION_CODE);
}

TEST_F(ConfigTest, InstallFactsOfAnUpgradingPlayer) {
  // The home-screen count must be there before Init: it marks a player whose install was never
  // recorded, which gives "2.0", "Unknown" and 0.
  CPlayerPrefs::SetInt("numof_enter_scene_Home", 12);
  Config::Init();
  EXPECT_EQ(Config::GetLevelVersion(), "2.0");
  EXPECT_EQ(Config::GetInstallVersion(), "Unknown");
  EXPECT_EQ(Config::GetInstallVersionCode(), 0);
  // With the marker gone, "2.0" can come only from the stored fact; deciding again would now take
  // the player for a fresh one.
  CPlayerPrefs::DeleteKey("numof_enter_scene_Home");
  Restart();
  EXPECT_EQ(Config::GetLevelVersion(), "2.0");
  // The facts are stored encrypted.
  EXPECT_EQ(CPlayerPrefs::Decrypt("level_version", Store().GetString("level_version")), "2.0");
}

// An undecodable level version never moves the player to another level map.
TEST_F(ConfigTest, DamagedLevelVersionKeepsThePlayersLevelSet) {
  struct Case {
    const char* name;
    bool upgrading;
    bool installFactsDamaged;
    const char* version;
  };
  // A damaged version is worked out again from the install facts: an unknown install means 2.0, a
  // recorded one 2.1. If those are damaged too, the version this run already uses is what remains.
  const Case cases[] = {
      {"upgrading player, from the install facts", true, false, "2.0"},
      {"fresh player, from the install facts", false, false, "2.1"},
      {"upgrading player, the set this run plays", true, true, "2.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    NewRun();
    if (c.upgrading) CPlayerPrefs::SetInt("numof_enter_scene_Home", 12);
    Config::Init();
    Restart();
    // The last case skips NewRun because it depends on what the run remembers.
    if (!c.installFactsDamaged) NewRun();
    EXPECT_EQ(Config::GetLevelVersion(), c.version);
    Store().SetString("level_version", "not a cipher text");
    if (c.installFactsDamaged) {
      Store().SetString("install_version", "garbage");
      Store().SetString("install_version_code", "garbage");
    }
    EXPECT_EQ(Config::GetLevelVersion(), c.version);
    // The read above must also have repaired the entry, encrypted under its own key, so that the
    // next read finds a valid version.
    EXPECT_EQ(CPlayerPrefs::Decrypt("level_version", Store().GetString("level_version")),
              c.version);
    EXPECT_EQ(Config::GetLevelVersion(), c.version);
  }
}

TEST_F(ConfigTest, GetLevelRemapsThroughTheTable) {
  // Without a table the position loads unchanged.
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 1, 5, false, "")), 105);
  // A position is world * 60 + level: world 1, level 5 is 65. The table sends 65 to 130, which is
  // world 2, level 10, and that level's number is 210.
  LoadTable(R"({"2.1":{"Star":{"65":130}},"2.0":{"1":{"65":4}}})");
  Config::Init();  // a fresh player: level set 2.1
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 1, 5, false, "")), 210);
  // Positions and modes without an entry load unchanged.
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 2, 10, false, "")), 210);
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 0, 4, false, "")), 4);
  // The flag and the directory name select the variant's own level: 25004 here against 4 for the
  // same position above.
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 0, 4, true, "ContrastResources25")), 25004);
  // Daily and challenge levels bypass the table.
  LoadTable(R"({"2.1":{"Daily":{"12":4},"Star":{"65":130}}})");
  // The table does have an entry for 12; getting 12 and not 4 shows that it was not consulted.
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Daily, 0, 12, false, "")), 12);
  // A challenge index past 60 stays in its difficulty's directory.
  LoadTable(R"({"2.1":{"Challenge":{"125":4}}})");
  // World 1, level 65 would be position 125, which has an entry and would also split into world 2,
  // level 5. Neither may happen: the level is read as given.
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Challenge, 1, 65, false, "")), 1065);
}

TEST_F(ConfigTest, TableEntriesFollowTheLevelVersion) {
  CPlayerPrefs::SetInt("numof_enter_scene_Home", 1);
  Config::Init();  // an upgrading player keeps level set 2.0
  // A mode may be written as its name or its number: "1" under 2.0 is Star. The same position now
  // goes to 4, where level set 2.1 would give 130.
  LoadTable(R"({"2.1":{"Star":{"65":130}},"2.0":{"1":{"65":4}}})");
  EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 1, 5, false, "")), 4);
}

TEST_F(ConfigTest, LoadsTheVariantTableFromResources) {
  std::optional<std::string> text;
  DataManager::LoadLevelMap(true, "ContrastResources25", [&text](auto t) { text = std::move(t); });
  engine::Tasks::WaitIdle();
  // The result is handed over on the main thread, so the queue is drained only after the tasks are
  // idle; drained earlier, it might not hold the callback yet.
  engine::Tasks::DrainMainThread();
  ASSERT_TRUE(text.has_value());
  LoadTable(*text);
  EXPECT_EQ(Config::levelMapTable()->at("2.0").at(Mode::Star).at(65), 4);
}

TEST_F(ConfigTest, MalformedTableStillCompletesAndLeavesPositionsUnmapped) {
  // One bad entry discards the whole table, be it an unknown mode, a position that is not a number
  // or a target that is not one. Loading still reports completion, which LoadTable asserts, so a
  // screen waiting for it can go on.
  for (const char* bad : {"", "{\"2.1\":", R"({"2.1":{"Bogus":{"65":130}}})",
                          R"({"2.1":{"Star":{"sixty":130}}})", R"({"2.1":{"Star":{"65":"x"}}})"}) {
    SCOPED_TRACE(bad);
    NewRun();
    warnings_.clear();
    LoadTable(bad);
    EXPECT_EQ(Config::levelMapTable(), nullptr);
    EXPECT_TRUE(Warned("Level map table"));
    EXPECT_EQ(TargetOf(Config::GetLevel(Mode::Star, 1, 5, false, "")), 105);
  }
}

TEST_F(ConfigTest, MissingOrMalformedLevelsGiveNoLevel) {
  struct Case {
    Mode mode;
    int world;
    int level;
    const char* path;
  } cases[] = {{Mode::Moving, 3, 3, "Moving/World_3/Level_3"},
               {Mode::Classic, 0, 0, "Classic/World_0/Level_0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so the warning found must name this case's own path.
    warnings_.clear();
    EXPECT_EQ(Config::GetLevel(c.mode, c.world, c.level, false, ""), nullptr);
    EXPECT_TRUE(Warned(c.path));
  }
}

TEST_F(ConfigTest, UnlockCounts) {
  Prefs::SetUnlockedLevel("Classic", 0, 10);
  Prefs::SetUnlockedLevel("Classic", 19, 5);
  Prefs::SetUnlockedLevel("Classic", 20, 60);  // outside the mode's worlds
  Prefs::SetUnlockedLevel("Star", 0, 40);
  Prefs::SetUnlockedLevel("Daily", 0, 9);  // no worlds counted for daily
  // Classic has worlds 0 to 19, so 10 + 5 count and the 60 stored for world 20 do not.
  EXPECT_EQ(Config::GetUnlockCount(Mode::Classic), 15);
  EXPECT_EQ(Config::GetUnlockCount(Mode::Star), 40);
  EXPECT_EQ(Config::GetUnlockCount(Mode::Daily), 0);
  EXPECT_EQ(Config::GetUnlockCount(), 40);
  // The total adds up the modes, 15 + 40, while GetUnlockCount without a mode gives 40.
  EXPECT_EQ(Config::GetAllUnlockLevelCount(), 55);
}

TEST_F(ConfigTest, UnlockLevelRaisesTheEvent) {
  int raised = 0;
  auto subscription = Config::OnUnlockLevel().Subscribe([&raised] { ++raised; });
  Config::UnlockLevel(Mode::Star, 4);
  // Level 0 raises the event as well; each call counts once.
  Config::UnlockLevel(Mode::Classic, 0);
  EXPECT_EQ(raised, 2);
}

TEST_F(ConfigTest, GameConfigComesFromTheSettingsFile) {
  engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
  const GameConfig& config = ConfigController::Config();
  EXPECT_EQ(config.interstitialAdPeriod, 30);
  EXPECT_EQ(config.androidPackageID, "com.tarvex.ball");
  EXPECT_FALSE(config.admob.android.banner.empty());
  EXPECT_TRUE(warnings_.empty());

  // A new run drops the settings read from the file. A value of the wrong type makes the whole
  // text refused, while a setting left out, such as interstitialAdPeriod, keeps its default of 30.
  NewRun();
  EXPECT_FALSE(ConfigController::LoadSettings(R"({"gameConfig":{"skipLevelCost":"free"}})"));
  EXPECT_TRUE(ConfigController::LoadSettings(R"({"gameConfig":{"skipLevelCost":7}})"));
  EXPECT_EQ(ConfigController::Config().skipLevelCost, 7);
  EXPECT_EQ(ConfigController::Config().interstitialAdPeriod, 30);
}

}  // namespace
}  // namespace tarvex
