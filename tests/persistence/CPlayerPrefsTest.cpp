/*
 * Checks the encrypted store of player values: exact cipher texts, the round trip through a
 * restart, and what a read gives when an entry is absent or damaged. The tests work on two levels:
 * CPlayerPrefs writes and reads values, while Store() shows or plants the raw entries beneath it.
 * A cipher depends on both the entry's key and the salts, so the salts must be in place before a
 * value is encrypted. Two tests drop them with game_.Restart() to cover loading them and doing
 * without them.
 */
#include <limits>

#include "StoreFixture.h"

namespace tarvex {
namespace {

using testing::StoreFixture;

class CPlayerPrefsTest : public StoreFixture {};

// Expected values computed outside the game with the openssl command line:
//   pw = md5hex(key + "12345"); kdf PBKDF2 SHA1, 1000 iterations, salt 01..0d, 48 bytes;
//   enc -aes-256-cbc -K kdf[0:32] -iv kdf[32:48] over the UTF-16LE text; base64.
TEST_F(CPlayerPrefsTest, MatchesAnIndependentComputationOfTheScheme) {
  // These must be the salts used for the outside computation; any other number or byte changes
  // every expected cipher.
  CPlayerPrefs::SetSalts(12345, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  // The third text has characters of two, three and four UTF-8 bytes, the last of which needs a
  // surrogate pair in UTF-16. That makes 8 bytes to encrypt, padded to one 16-byte block, hence 24
  // base64 characters, as for "10".
  struct Case {
    const char* key;
    const char* text;
    const char* stored;
  } cases[] = {
      {"coins", "10", "06cGQvQPvnk9NthS9hIKkQ=="},
      {"level_version", "2.1", "zeesly8+A1nWyoEzugshCw=="},
      {"install_version", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "WIE0tQItsLkz9hgj1f9ZOQ=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(CPlayerPrefs::Encrypt(c.key, c.text), c.stored);
    EXPECT_EQ(CPlayerPrefs::Decrypt(c.key, c.stored), c.text);
  }
  // An int is encrypted as its decimal text, so this entry equals the cipher of "10" above.
  CPlayerPrefs::SetInt("coins", 10);
  EXPECT_EQ(Store().GetString("coins"), "06cGQvQPvnk9NthS9hIKkQ==");
  // The same text under another key is another cipher.
  EXPECT_NE(CPlayerPrefs::Encrypt("coins_cache", "10"), "06cGQvQPvnk9NthS9hIKkQ==");
}

TEST_F(CPlayerPrefsTest, ValuesSurviveARestart) {
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
  CPlayerPrefs::SetInt("coins", -2147483647 - 1);
  CPlayerPrefs::SetInt("coins_cache", 250);
  // An empty string is a value, not an absence: the read below must give "" and not its default
  // "x".
  CPlayerPrefs::SetString("install_version", "");
  CPlayerPrefs::SetString("level_version", "caf\xC3\xA9 \xF0\x9F\x8E\xB1 \xE0\xB8\x81");
  CPlayerPrefs::SetBool("rate_game", true);
  CPlayerPrefs::SetBool("music_enabled", false);
  CPlayerPrefs::SetDouble("show_ads_time", 1766486400.125);
  // 0.1 has no exact binary form, so the stored text needs enough digits to give back the very
  // same double; the comparison below is exact.
  CPlayerPrefs::SetDouble("tiny_time", 0.1);
  Restart();
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), -2147483647 - 1);
  EXPECT_EQ(CPlayerPrefs::GetInt("coins_cache"), 250);
  EXPECT_EQ(CPlayerPrefs::GetString("install_version", "x"), "");
  EXPECT_EQ(CPlayerPrefs::GetString("level_version"), "caf\xC3\xA9 \xF0\x9F\x8E\xB1 \xE0\xB8\x81");
  // Each default is the opposite of the stored value, so a read that fell back to it would show.
  EXPECT_TRUE(CPlayerPrefs::GetBool("rate_game", false));
  EXPECT_FALSE(CPlayerPrefs::GetBool("music_enabled", true));
  EXPECT_EQ(CPlayerPrefs::GetDouble("show_ads_time"), 1766486400.125);
  EXPECT_EQ(CPlayerPrefs::GetDouble("tiny_time"), 0.1);
  // Doubles are plain text; bools are encrypted ints.
  EXPECT_EQ(Store().GetString("show_ads_time"), "1766486400.125");
  EXPECT_EQ(CPlayerPrefs::Decrypt("rate_game", Store().GetString("rate_game")), "1");
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(CPlayerPrefsTest, AbsentKeysGiveTheDefaultWithoutWriting) {
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
  EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 0);
  EXPECT_EQ(CPlayerPrefs::GetString("install_version", "Unknown"), "Unknown");
  EXPECT_TRUE(CPlayerPrefs::GetBool("sound_enabled", true));
  EXPECT_EQ(CPlayerPrefs::GetDouble("show_ads_time"), 0.0);
  // A read that stored its default would leave a key here.
  EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(CPlayerPrefsTest, WithoutRijndaelValuesGoInTheClear) {
  // The switch governs writing and reading alike. An int then goes in as an int entry, a form that
  // counts as damaged while encryption is on.
  CPlayerPrefs::useRijndael(false);
  CPlayerPrefs::SetInt("coins", 42);
  CPlayerPrefs::SetString("level_version", "2.0");
  EXPECT_EQ(Store().GetInt("coins"), 42);
  EXPECT_EQ(Store().GetString("level_version"), "2.0");
  EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 42);
  EXPECT_EQ(CPlayerPrefs::GetString("level_version"), "2.0");
}

TEST_F(CPlayerPrefsTest, UndecodableValuesAreKeptAsideAndReadAsAbsent) {
  const std::string wrongKey = CPlayerPrefs::Encrypt("coins_cache", "55");
  // The cases fail at different steps: decoding the base64, decrypting with the key derived for
  // "coins", parsing the decrypted "ten" as a number, and finding an int entry where a text
  // belongs.
  struct Case {
    const char* why;
    std::function<void()> store;
  } cases[] = {
      {"not base64", [&] { Store().SetString("coins", "%%%not base64%%%"); }},
      {"bad padding", [&] { Store().SetString("coins", "06cGQvQPvnk9NthS9hIKkQ="); }},
      {"another key's cipher", [&] { Store().SetString("coins", wrongKey); }},
      {"not an int", [&] { Store().SetString("coins", CPlayerPrefs::Encrypt("coins", "ten")); }},
      {"stored as a plain int", [&] { Store().SetInt("coins", 99); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Copies set aside by the previous case must go too, or this one would land under a numbered
    // name instead of "corrupt.coins".
    Store().DeleteAll();
    warnings_.clear();
    c.store();
    // The raw entry is taken before the read, because the read itself moves it to "corrupt.coins".
    auto raw = Store().Get("coins");
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
    EXPECT_FALSE(CPlayerPrefs::HasKey("coins"));
    EXPECT_EQ(Store().Get("corrupt.coins"), raw);
    EXPECT_TRUE(Warned("\"coins\""));
  }
  // A second damaged value is kept beside the first, never over it.
  Store().SetString("coins", "again");
  // The last case left its entry in "corrupt.coins", so this one gets the suffix .2.
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
  EXPECT_EQ(Store().GetString("corrupt.coins.2"), "again");
  EXPECT_TRUE(Store().HasKey("corrupt.coins"));
}

TEST_F(CPlayerPrefsTest, DamagedBoolsAndDoublesReadAsDefaults) {
  Store().SetString("rate_game", "junk");
  // "12:30" begins with a number but is not one as a whole; it must be refused, not read as 12.
  Store().SetString("show_ads_time", "12:30");
  EXPECT_TRUE(CPlayerPrefs::GetBool("rate_game", true));
  EXPECT_EQ(CPlayerPrefs::GetDouble("show_ads_time", 5), 5);
  EXPECT_EQ(Store().GetString("corrupt.rate_game"), "junk");
  EXPECT_EQ(Store().GetString("corrupt.show_ads_time"), "12:30");
}

TEST_F(CPlayerPrefsTest, SettingsAreValidated) {
  game_.Restart();  // no salts loaded
  // The salt must be a number and pbkdf2Salt 26 hex digits, that is 13 bytes. Text that breaks
  // either rule is refused and leaves no salts behind, not even the valid half.
  for (const char* bad :
       {"", "{}", R"({"cplayerprefs":{"salt":1}})",
        R"({"cplayerprefs":{"salt":1,"pbkdf2Salt":"0102"}})",
        R"({"cplayerprefs":{"salt":1,"pbkdf2Salt":"zz02030405060708090a0b0c0d"}})",
        R"({"cplayerprefs":{"salt":"1","pbkdf2Salt":"0102030405060708090a0b0c0d"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(CPlayerPrefs::LoadSettings(bad));
    EXPECT_FALSE(CPlayerPrefs::HasSalts());
  }
  // Hex digits may be in either case. The bytes are again 1 to 13, so the known cipher of "10"
  // must come out.
  EXPECT_TRUE(CPlayerPrefs::LoadSettings(
      R"({"cplayerprefs":{"salt":12345,"pbkdf2Salt":"0102030405060708090A0b0c0d"}})"));
  EXPECT_EQ(CPlayerPrefs::Encrypt("coins", "10"), "06cGQvQPvnk9NthS9hIKkQ==");
}

TEST_F(CPlayerPrefsTest, WithoutSaltsNothingIsWritten) {
  game_.Restart();                          // no salts loaded
  engine::Resources::SetContentRoot(dir_);  // no settings file here
  // Without salts a write throws instead of storing the value unencrypted.
  EXPECT_THROW(CPlayerPrefs::SetInt("coins", 5), std::runtime_error);
  EXPECT_FALSE(Store().HasKey("coins"));
  // The shipped settings are found through the content root.
  engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
  // The failed attempt must not be remembered: the next write looks for the settings again, now
  // under the new root.
  CPlayerPrefs::SetInt("coins", 5);
  EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 5);
}

}  // namespace
}  // namespace tarvex
