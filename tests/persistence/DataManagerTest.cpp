/*
 * Runs DataManager against a real preferences store to pin down key composition, the stored form
 * of each kind of key, defaults, presence flags, and JSON records and dates. The
 * DataManagerKeyTest cases compose or look up keys and need no store. The DataManagerTest cases
 * get a new store file each from StoreFixture. They mostly write through DataManager and read
 * through Store(), or the other way round, so the key and text on disk are checked along with the
 * returned value.
 */
#include <map>

#include "StoreFixture.h"
#include "core/level/Point2.h"
#include "persistence/DataManager.h"

namespace tarvex {
namespace {

using testing::StoreFixture;
using Mode = Level::LevelMode;

class DataManagerTest : public StoreFixture {};

// A record of the kind the rules keep: dates with their offset, maps keyed by enum and Point2.
struct SampleInfo {
  int count = 0;
  engine::DateTime when;
  std::map<Mode, int> perMode;
  std::map<Point2, bool> days;
  // Left unset in the round-trip test, where it must be written as null and come back unset.
  std::optional<std::vector<int>> picks;
  friend bool operator==(const SampleInfo&, const SampleInfo&) = default;
};
// The order of names here is the order of members in the JSON text expected by
// RecordsRoundTripMemberByMember.
TARVEX_JSON_RECORD(SampleInfo, count, when, perMode, days, picks)

TEST(DataManagerKeyTest, ComposesKeysWithHeads) {
  struct Case {
    DataManager::Heads heads;
    const char* expected;
  } cases[] = {{{}, "hint_item_count"},
               {{"classic"}, "classic_hint_item_count"},
               {{"a", "b"}, "a_b_hint_item_count"}};
  // Heads go before the key in list order, each followed by an underscore: {"a", "b"} gives
  // a_b_hint_item_count, and no heads leave the key as it is.
  for (const Case& c : cases) {
    EXPECT_EQ(DataManager::GetPrefKey("hint_item_count", c.heads), c.expected);
  }
  EXPECT_EQ(DataManager::ModeHeads(Mode::Star), DataManager::Heads{"star"});
  EXPECT_TRUE(DataManager::ModeHeads(Mode::Challenge).empty());
}

TEST(DataManagerKeyTest, ResourcePaths) {
  EXPECT_EQ(DataManager::GetPath("level_map", {}), "level_map");
  // Path heads are joined with slashes instead, and one head may itself hold several folders.
  EXPECT_EQ(DataManager::GetPath("Level_4", {"ContrastResources25", "Star/World_0"}),
            "ContrastResources25/Star/World_0/Level_4");
}

TEST(DataManagerKeyTest, CatalogueKnowsEveryStoredForm) {
  using K = DataManager::ValueKind;
  struct Case {
    const char* key;
    // No value marks a key that FindKey must not match, such as the bare is_guide_ or the
    // set-aside copy of a known key.
    std::optional<K> kind;
  } cases[] = {
      {"coins", K::EncryptedInt},
      {"numof_enter_scene_Home", K::EncryptedInt},
      {"is_guide_slide_shown", K::EncryptedBool},
      {"is_guide_slide_done", K::EncryptedBool},
      {"show_ads_time", K::PlainDouble},
      {"strategy_time", K::Date},
      {"star_unlock_level_count", K::Int},
      {"current_num_star_Star_0_1", K::Int},
      {"show_hint_free", K::Presence},
      {"challenge_info", K::Record},
      {"is_guide_", std::nullopt},
      {"corrupt.coins", std::nullopt},
      {"something_else", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const DataManager::KeyInfo* info = DataManager::FindKey(c.key);
    // Checks both directions, and ends the test on a mismatch, so c.kind holds a value wherever
    // info is not null.
    ASSERT_EQ(info != nullptr, c.kind.has_value());
    if (info) {
      EXPECT_EQ(info->kind, *c.kind);
    }
  }
}

TEST_F(DataManagerTest, FreshStoreDefaults) {
  // The install day already counts as a launch day, so this counter starts at 1 and not 0.
  EXPECT_EQ(DataManager::LoadTotalAppLaunchDay(), 1);
  EXPECT_EQ(DataManager::LoadTotalHintUseCount(), 0);
  EXPECT_EQ(DataManager::LoadUnlockLevelCount(Mode::Moving), 0);
  EXPECT_EQ(DataManager::LoadStrategyTime(), engine::DateTime());
  EXPECT_EQ(DataManager::LoadInstallTime(), engine::DateTime());
  EXPECT_FALSE(DataManager::LoadContrastInfo<SampleInfo>().has_value());
  EXPECT_FALSE(DataManager::LoadShowHintFree());
  // Reading a default must not store it.
  EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(DataManagerTest, PerModeCountersUseTheModeHead) {
  DataManager::SaveUnlockLevelCount(Mode::Star, 7);
  DataManager::SaveCollectStarCount(Mode::Classic, 3);
  EXPECT_EQ(Store().GetInt("star_unlock_level_count"), 7);
  EXPECT_EQ(Store().GetInt("classic_collect_star_count"), 3);
  EXPECT_EQ(DataManager::LoadUnlockLevelCount(Mode::Star), 7);
  EXPECT_EQ(DataManager::LoadUnlockLevelCount(Mode::Classic), 0);
}

// The second argument is the state asked about, the third whether to flip it on a match: (true,
// true) finds and deletes a present key, (false, true) finds it absent and creates it. A state
// that does not match gives false.
TEST_F(DataManagerTest, CheckPrefKeyConsumesAndSetsOnce) {
  // Consume a pending flag.
  DataManager::CreatePrefKey("show_daily_reward");
  EXPECT_TRUE(DataManager::CheckPrefKey("show_daily_reward", true, true));
  EXPECT_FALSE(DataManager::HasPrefKey("show_daily_reward"));
  EXPECT_FALSE(DataManager::CheckPrefKey("show_daily_reward", true, true));
  // Set once.
  EXPECT_TRUE(DataManager::CheckPrefKey("x", false, true, {"moving"}));
  EXPECT_TRUE(Store().HasKey("moving_x"));
  EXPECT_FALSE(DataManager::CheckPrefKey("x", false, true, {"moving"}));
  // Testing only.
  EXPECT_TRUE(DataManager::CheckPrefKey("x", true, false, {"moving"}));
  EXPECT_TRUE(Store().HasKey("moving_x"));
  // A presence flag's value is the int 0, and creating never overwrites.
  Store().SetInt("y", 5);
  DataManager::CreatePrefKey("y");
  EXPECT_EQ(Store().GetInt("y"), 5);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Store().GetInt("moving_x", -1), 0);
}

TEST_F(DataManagerTest, FlagSetters) {
  DataManager::SaveHintItemCount(1, true);
  EXPECT_EQ(DataManager::LoadHintItemCount(), 1);
  EXPECT_FALSE(DataManager::LoadShowHintFree());
  // The second argument reaches the flag inverted: true above left it unset, false here sets it.
  DataManager::SaveHintItemCount(2, false);
  EXPECT_EQ(DataManager::LoadHintItemCount(), 2);
  EXPECT_TRUE(DataManager::LoadShowHintFree());
  DataManager::SaveGuideHintItemCount(4, false);
  EXPECT_TRUE(DataManager::LoadShowGuideHintFree());

  DataManager::SaveForceShowInterstitial(false);
  EXPECT_FALSE(DataManager::LoadForceShowInterstitial());
  DataManager::SaveForceShowInterstitial(true);
  // A second save adds nothing to count down, so the single false below must clear the flag.
  DataManager::SaveForceShowInterstitial(true);
  EXPECT_TRUE(DataManager::LoadForceShowInterstitial());
  DataManager::SaveForceShowInterstitial(false);
  EXPECT_FALSE(DataManager::LoadForceShowInterstitial());

  DataManager::SaveShowHintGuide();
  DataManager::SaveShowHintGuide();
  EXPECT_TRUE(DataManager::LoadShowHintGuide());
  EXPECT_FALSE(DataManager::LoadShowGuideHintGuide());
}

TEST_F(DataManagerTest, RecordsRoundTripMemberByMember) {
  SampleInfo info;
  info.count = 3;
  // 123 ms plus 4567 ticks of 100 ns make the fraction .1234567, which fills all seven stored
  // places. The offset is in minutes, so 8 * 60 becomes +08:00.
  info.when = engine::DateTime(2024, 3, 5, 9, 30, 0, 123, 8 * 60).AddTicks(4567);
  info.perMode = {{Mode::Star, 2}, {Mode::Daily, 1}};
  // The map sorts its keys, so -1,2 comes before 2024,3 in the text whatever the order here.
  info.days = {{{2024, 3}, true}, {{-1, 2}, false}};
  DataManager::SaveChallengeInfo(info);
  DataManager::SaveStrategyTime(info.when);
  // Reopens the store, so the values read below must have reached the file.
  Restart();
  auto back = DataManager::LoadChallengeInfo<SampleInfo>();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, info);
  // Checked by itself, so the test does not rest on DateTime equality comparing offsets.
  EXPECT_EQ(back->when.OffsetMinutes(), 8 * 60);
  EXPECT_FALSE(back->picks.has_value());
  EXPECT_EQ(Store().GetString("challenge_info"),
            R"({"count":3,"when":"2024-03-05T09:30:00.1234567+08:00",)"
            R"("perMode":{"Star":2,"Daily":1},"days":{"-1,2":false,"2024,3":true},"picks":null})");
  EXPECT_EQ(Store().GetString("strategy_time"), R"("2024-03-05T09:30:00.1234567+08:00")");
  EXPECT_EQ(DataManager::LoadStrategyTime(), info.when);
}

TEST_F(DataManagerTest, MalformedRecordsAreKeptAsideAndReadAsAbsent) {
  // In turn: cut-off JSON, a wrong member type, a map key that is no Point2, an unreadable date,
  // and an array in place of an object.
  const char* damaged[] = {R"({"count":3,)", R"({"count":"three"})", R"({"days":{"x":true}})",
                           R"({"when":"yesterday"})", "[]"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // Without this, the copy set aside by the previous case could satisfy the checks below.
    Store().DeleteAll();
    warnings_.clear();
    Store().SetString("theme_info", text);
    EXPECT_FALSE(DataManager::LoadThemeInfo<SampleInfo>().has_value());
    EXPECT_EQ(Store().GetString("corrupt.theme_info"), text);
    EXPECT_FALSE(Store().HasKey("theme_info"));
    EXPECT_TRUE(Warned("\"theme_info\""));
  }
  // A single date follows the same path as a record: default returned, text kept under corrupt.
  Store().SetString("install_time", "\"not a date\"");
  EXPECT_EQ(DataManager::LoadInstallTime(), engine::DateTime());
  EXPECT_EQ(Store().GetString("corrupt.install_time"), "\"not a date\"");
  // Empty text is simply absent.
  Store().SetString("adjust_info", "");
  EXPECT_FALSE(DataManager::LoadAdjustInfo<SampleInfo>().has_value());
  EXPECT_FALSE(Store().HasKey("corrupt.adjust_info"));
}

}  // namespace
}  // namespace tarvex
