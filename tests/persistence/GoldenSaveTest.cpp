// A store written by this version with every catalogued key. The file is committed; later
// versions must keep reading it with the same values. Regenerate (only when adding keys) with
//   TARVEX_WRITE_GOLDEN=1 test_persistence --gtest_filter=GoldenSaveTest.WritesTheFixture
#include <cstdlib>
#include <variant>

#include "StoreFixture.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "persistence/PrefsDump.h"

namespace tarvex {
namespace {

using testing::StoreFixture;
using Kind = DataManager::ValueKind;
using Value = std::variant<int, std::string, bool, double>;

// One stored key with its expected value. The kind picks the writer, the reader and the
// alternative held in value: int for Int and EncryptedInt, bool for EncryptedBool, double for
// PlainDouble, and std::string for String, Record, Date and EncryptedString. std::get throws if
// the two disagree. Presence entries carry a 0 that neither switch reads.
struct GoldenValue {
  const char* key;
  Kind kind;
  Value value;
};

// Must stay equal to the install_time entry below: 250 ms is its .2500000, and 5 * 60 + 30 = 330
// minutes is its +05:30.
const engine::DateTime kInstall(2025, 11, 30, 21, 5, 9, 250, 5 * 60 + 30);

const std::vector<GoldenValue>& Golden() {
  // The list has to match the committed file entry for entry, because ReadsBackEveryValue compares
  // the number of keys too. The position entries depend on each other: currentMode Star,
  // currentWorld 1 and currentLevel 5 lead to best_move_Star_1_5.
  static const std::vector<GoldenValue> values{
      {"total_app_launch_day", Kind::Int, 12},
      {"total_hint_use_count", Kind::Int, 7},
      {"total_gem_in_video_count", Kind::Int, 45},
      {"star_unlock_level_count", Kind::Int, 61},
      {"classic_collect_star_count", Kind::Int, 33},
      {"hint_item_count", Kind::Int, 3},
      {"guide_hint_item_count", Kind::Int, 2},
      {"daily_reward_count", Kind::Int, 4},
      {"show_daily_reward", Kind::Presence, 0},
      {"contrast_info", Kind::Record, std::string(R"({"userType":2,"days":{"3,1":true}})")},
      {"challenge_info", Kind::Record, std::string(R"({"bestScore":1234.5})")},
      {"daily_challenge_info", Kind::Record, std::string(R"({"completed":{"2025,11":[1,2]}})")},
      {"achievement_info", Kind::Record, std::string(R"({"targets":{"Star":3}})")},
      {"theme_info", Kind::Record, std::string(R"({"current":1,"owned":[0,1]})")},
      {"adjust_info", Kind::Record, std::string(R"({"levels":5})")},
      {"strategy_time", Kind::Date, std::string("2025-12-01T08:00:00.0000001-03:00")},
      {"install_time", Kind::Date, std::string("2025-11-30T21:05:09.2500000+05:30")},
      {"launch_days", Kind::Record, std::string("[20251130,20251201]")},
      {"daily_reward_time", Kind::Date, std::string("2025-12-01T08:00:00.0000001-03:00")},
      {"shop_ball_button_badge", Kind::Presence, 0},
      {"force_show_interstitial", Kind::Presence, 0},
      {"show_hint_free", Kind::Presence, 0},
      {"show_guide_hint_free", Kind::Presence, 0},
      {"show_hint_guide", Kind::Presence, 0},
      {"show_guide_hint_guide", Kind::Presence, 0},
      {"currentMode", Kind::String, std::string("Star")},
      {"currentWorld", Kind::Int, 1},
      {"currentLevel", Kind::Int, 5},
      {"unlocked_level_Star_1", Kind::Int, 6},
      {"best_move_Star_1_5", Kind::Int, 14},
      {"num_star_Star_1_5", Kind::Int, 3},
      {"current_num_star_Star_1_5", Kind::Int, 2},
      {"unlock_world_Star_1", Kind::Int, 1},
      {"continue_play_mode", Kind::String, std::string("Star")},
      {"continue_play_world", Kind::Int, 1},
      {"continue_play_level", Kind::Int, 6},
      {"level_editor_world_index", Kind::Int, 2},
      {"level_editor_level_index", Kind::Int, 9},
      {"level_editor_board_size", Kind::Int, 5},
      {"level_editor_level_mode", Kind::Int, 3},
      {"level_editor_move_count", Kind::String, std::string("12")},
      {"level_editor_empty_rate", Kind::String, std::string("0.1")},
      {"level_editor_fix_rate", Kind::String, std::string("0.25")},
      {"level_editor_none_path_rate", Kind::String, std::string("0.5")},
      {"coins", Kind::EncryptedInt, 1250},
      {"coins_cache", Kind::EncryptedInt, -3},
      {"level_version", Kind::EncryptedString, std::string("2.1")},
      {"install_version", Kind::EncryptedString, std::string("1.0.0")},
      {"install_version_code", Kind::EncryptedInt, 100},
      {"numof_enter_scene_Home", Kind::EncryptedInt, 37},
      {"enable_ads", Kind::EncryptedBool, true},
      {"show_ads_time", Kind::PlainDouble, 1764526509.25},
      {"rate_game", Kind::EncryptedBool, false},
      {"music_enabled", Kind::EncryptedBool, false},
      {"sound_enabled", Kind::EncryptedBool, true},
      {"suggest_language", Kind::EncryptedInt, 1},
      {"is_guide_slide_shown", Kind::EncryptedBool, true},
      {"is_guide_slide_done", Kind::EncryptedBool, false},
      {"like_page_tarvexball", Kind::EncryptedBool, true},
  };
  return values;
}

std::filesystem::path GoldenFile() {
  return std::filesystem::path(TARVEX_TESTS_DIR) / "persistence" / "golden" / "prefs.db";
}

class GoldenSaveTest : public StoreFixture {
 protected:
  void OpenGoldenCopy() {
    // A copy, so that opening never touches the committed file.
    engine::PrefsStore::OpenDefault(std::nullopt);
    // The copy lies in the temporary directory, which TearDown removes. copy_file throws if the
    // target exists, so call this once per test.
    std::filesystem::copy_file(GoldenFile(), dir_ / "golden.db");
    // Store() returns the default store, so from here the test and the code under test both read
    // the copy.
    engine::PrefsStore::OpenDefault(dir_ / "golden.db");
  }
};

TEST_F(GoldenSaveTest, WritesTheFixture) {
  // Any value of the variable counts, even 0. GTEST_SKIP returns at once, so an ordinary run
  // leaves the committed file alone.
  if (!std::getenv("TARVEX_WRITE_GOLDEN")) GTEST_SKIP() << "set TARVEX_WRITE_GOLDEN=1 to rewrite";
  for (const GoldenValue& g : Golden()) {
    // Each kind is written through its own setter, so the file holds the form that setter produces
    // and not one made up by the test.
    switch (g.kind) {
      case Kind::Int:
        DataManager::SetPrefInt(g.key, std::get<int>(g.value));
        break;
      case Kind::String:
      case Kind::Record:
        DataManager::SetPrefString(g.key, std::get<std::string>(g.value));
        break;
      case Kind::Presence:
        DataManager::CreatePrefKey(g.key);
        break;
      case Kind::Date:
        // Date entries must be text that DateTime::Parse accepts, since the result is dereferenced
        // here.
        DataManager::SaveData(g.key, *engine::DateTime::Parse(std::get<std::string>(g.value)));
        break;
      case Kind::EncryptedInt:
        CPlayerPrefs::SetInt(g.key, std::get<int>(g.value));
        break;
      case Kind::EncryptedString:
        CPlayerPrefs::SetString(g.key, std::get<std::string>(g.value));
        break;
      case Kind::EncryptedBool:
        CPlayerPrefs::SetBool(g.key, std::get<bool>(g.value));
        break;
      case Kind::PlainDouble:
        CPlayerPrefs::SetDouble(g.key, std::get<double>(g.value));
        break;
    }
  }
  // Saved and closed before the copy, so that the file on disk holds all the values set above.
  Store().Save();
  engine::PrefsStore::OpenDefault(std::nullopt);
  // The fixture normally exists already, and without overwrite_existing copy_file would fail on
  // it.
  std::filesystem::copy_file(StoreFile(), GoldenFile(),
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(GoldenSaveTest, EveryCataloguedKeyIsInTheFixture) {
  for (const DataManager::KeyInfo& info : DataManager::KeyCatalogue()) {
    bool covered = false;
    // Compares addresses: FindKey has to return the catalogue's own entry, not a copy. One golden
    // key is enough to cover an entry whose prefix and suffix match many keys.
    for (const GoldenValue& g : Golden()) covered |= DataManager::FindKey(g.key) == &info;
    EXPECT_TRUE(covered) << info.prefix << "*" << info.suffix;
  }
}

TEST_F(GoldenSaveTest, ReadsBackEveryValue) {
  // Stops here with a clear failure, where copy_file would otherwise throw on the missing source.
  ASSERT_TRUE(std::filesystem::exists(GoldenFile()));
  OpenGoldenCopy();
  for (const GoldenValue& g : Golden()) {
    SCOPED_TRACE(g.key);
    ASSERT_TRUE(Store().HasKey(g.key));
    switch (g.kind) {
      case Kind::Int:
        // No golden int is -999, so a missing key or a value that falls back to the default fails
        // the comparison.
        EXPECT_EQ(DataManager::GetPrefInt(g.key, -999), std::get<int>(g.value));
        break;
      case Kind::String:
      case Kind::Record:
        EXPECT_EQ(DataManager::GetPrefString(g.key, ""), std::get<std::string>(g.value));
        break;
      case Kind::Presence:
        EXPECT_TRUE(DataManager::HasPrefKey(g.key));
        break;
      case Kind::Date:
        // Compared as text, so the offset and the last of the seven decimals count as well, as in
        // 08:00:00.0000001-03:00.
        EXPECT_EQ(DataManager::LoadData(g.key, engine::DateTime()).ToRoundTrip(),
                  std::get<std::string>(g.value));
        break;
      case Kind::EncryptedInt:
        EXPECT_EQ(CPlayerPrefs::GetInt(g.key, -999), std::get<int>(g.value));
        break;
      case Kind::EncryptedString:
        EXPECT_EQ(CPlayerPrefs::GetString(g.key, "?"), std::get<std::string>(g.value));
        break;
      case Kind::EncryptedBool:
        // The default is the opposite of the expected value, so a fallback fails for true and
        // false alike.
        EXPECT_EQ(CPlayerPrefs::GetBool(g.key, !std::get<bool>(g.value)), std::get<bool>(g.value));
        break;
      case Kind::PlainDouble:
        // Exact comparison works because 1764526509.25 ends in a quarter, which a double holds
        // without rounding.
        EXPECT_EQ(CPlayerPrefs::GetDouble(g.key, -1), std::get<double>(g.value));
        break;
    }
  }
  // With each golden key found above, equal counts mean the file has no extra key and that reading
  // neither added nor moved one.
  EXPECT_EQ(Store().Keys().size(), Golden().size());
  EXPECT_TRUE(warnings_.empty());

  // The typed accessors read the same save.
  EXPECT_EQ(DataManager::LoadUnlockLevelCount(Level::LevelMode::Star), 61);
  EXPECT_EQ(DataManager::LoadInstallTime(), kInstall);
  EXPECT_TRUE(DataManager::LoadForceShowInterstitial());
  EXPECT_EQ(Prefs::GetCurrentMode(), Level::LevelMode::Star);
  // Takes no arguments: Star, world 1 and level 5 come from the store and lead to
  // best_move_Star_1_5, which is 14.
  EXPECT_EQ(Prefs::bestMove(), 14);
  EXPECT_EQ(Prefs::GetNumStar(1, 5), 3);
  EXPECT_TRUE(Prefs::IsWorldUnlocked("Star", 1));
  EXPECT_EQ(Config::GetLevelVersion(), "2.1");
  EXPECT_EQ(Config::GetInstallVersionCode(), 100);
}

TEST_F(GoldenSaveTest, DumpDecodesEncryptedValues) {
  OpenGoldenCopy();
  auto dump = PrefsDump::Dump(Store());
  EXPECT_EQ(dump.size(), Golden().size());
  // Encrypted values are stored as strings whatever their type, so the number shows up under
  // decoded.
  EXPECT_EQ(dump["coins"]["type"], "string");
  EXPECT_EQ(dump["coins"]["decoded"], 1250);
  EXPECT_EQ(dump["enable_ads"]["decoded"], true);
  EXPECT_EQ(dump["music_enabled"]["decoded"], false);
  EXPECT_EQ(dump["level_version"]["decoded"], "2.1");
  EXPECT_EQ(dump["show_ads_time"]["decoded"], 1764526509.25);
  // A plain double is stored as readable text, so raw is a string while decoded is the number.
  EXPECT_EQ(dump["show_ads_time"]["raw"], "1764526509.25");
  EXPECT_EQ(dump["currentWorld"]["type"], "int");
  EXPECT_EQ(dump["currentWorld"]["raw"], 1);
  // An ordinary int or record gets no decoded member, since raw already shows its value.
  EXPECT_FALSE(dump["currentWorld"].contains("decoded"));
  EXPECT_FALSE(dump["contrast_info"].contains("decoded"));
  // Dumping changes nothing.
  EXPECT_EQ(Store().Keys().size(), Golden().size());
}

TEST_F(GoldenSaveTest, DumpMarksUndecodableValues) {
  Store().SetString("coins", "garbage");
  // Here the stored type is wrong, not the text: an encrypted bool is kept as a string, so an int
  // cannot be decoded.
  Store().SetInt("enable_ads", 1);
  // A key outside the catalogue is still dumped by its stored type. 0.5 is exact in both float and
  // double, so the comparison below holds.
  Store().SetFloat("odd", 0.5f);
  auto dump = PrefsDump::Dump(Store());
  EXPECT_TRUE(dump["coins"]["decoded"].is_null());
  EXPECT_EQ(dump["coins"]["error"], "cannot be decoded");
  EXPECT_TRUE(dump["enable_ads"]["decoded"].is_null());
  EXPECT_EQ(dump["odd"]["type"], "float");
  EXPECT_EQ(dump["odd"]["raw"], 0.5);
  EXPECT_TRUE(Store().HasKey("coins"));  // never moved aside by a dump
}

}  // namespace
}  // namespace tarvex
