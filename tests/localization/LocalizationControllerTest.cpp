// Language choice, table loading with its fallbacks, and the text processing of GetText.
#include "localization/LocalizationController.h"

#include <gtest/gtest.h>

#include "localization/ArabicShaper.h"
#include "localization/LocalizationFixture.h"

namespace tarvex::testing {
namespace {

using L = SystemLanguageEx;
using LocalizationControllerTest = LocalizationFixture;

// While a text is processed, a placeholder is held as "RegexReplacement" and its number between
// two U+3002 marks. Neither part may be left in the result, and the number must come back whole.
TEST_F(LocalizationControllerTest, PlaceholdersKeepTheirNumbersThroughEveryScript) {
  struct Case {
    std::string text;
    L language;
  };
  // {1} and {10} appear together because one number begins the other: a restore that matched only
  // the leading 1 would damage {10}.
  const std::vector<Case> cases = {
      {"a {1} b {10} c {12}", L::English},
      {"ด่าน {1} และ {10}", L::Thai},
      {"المستوى {10} من {1}", L::Arabic},
  };
  for (const Case& c : cases) {
    std::string out = LocalizationController::GetLanguageProcessedText(c.text, c.language);
    for (const char* p : {"{1}", "{10}"}) EXPECT_NE(out.find(p), std::string::npos) << out;
    EXPECT_EQ(out.find("RegexReplacement"), std::string::npos) << out;
    EXPECT_EQ(out.find("\u3002"), std::string::npos) << out;
  }
  EXPECT_EQ(LocalizationController::GetLanguageProcessedText("a {1} b {10} c {12}", L::English),
            "a {1} b {10} c {12}");
}

TEST_F(LocalizationControllerTest, ArabicLinesAreShapedAndComeLastFirstWithThePlaceholder) {
  const std::string first = "السطر الأول {12}";
  const std::string second = "السطر الثاني";
  // The input has a "\r\n" break followed by an empty line. Two lines must come out, joined by a
  // single "\n" and with no "\r" left.
  std::string out =
      LocalizationController::GetLanguageProcessedText(first + "\r\n\n" + second, L::Arabic);
  // The expected line is shaped with the marker in place, so the shaper decides where it lands,
  // and "{12}" is put in afterwards. If shaping broke the marker up, find would return npos and
  // replace would throw, failing the test.
  std::string shapedFirst = ArabicShaper::Shape("السطر الأول \u3002RegexReplacement12\u3002");
  shapedFirst.replace(shapedFirst.find("\u3002RegexReplacement12\u3002"),
                      std::string("\u3002RegexReplacement12\u3002").size(), "{12}");
  // The empty line is dropped; the second line comes first.
  EXPECT_EQ(out, ArabicShaper::Shape(second) + "\n" + shapedFirst);
  // Shaped into display order: the placeholder, last in reading order, is drawn leftmost.
  EXPECT_EQ(shapedFirst.rfind("{12}", 0), 0u) << shapedFirst;
  // This guards the comparison above, which would also hold if Shape returned its input unchanged.
  EXPECT_NE(ArabicShaper::Shape(second), second) << "letters take their joined forms";
}

TEST_F(LocalizationControllerTest, GetTextFormatsOnlyWithValuesAndNeverThrows) {
  WriteTable("French", R"({"PLAY": "JOUER", "Level {0}": "Niveau {0} sur {3}",
                           "Reach {0} points today to win {1}": "Gagnez {1} avec {0} points"})");
  LocalizationController::ChangeLanguage(L::French);
  struct Case {
    std::string key;
    std::vector<std::string> values;
    std::string shown;
  };
  // Formatting is all or nothing: index 3 needs four values, so with only "5" given even {0} stays
  // unfilled. Values are matched by index, not by order of appearance, which is why "a hint" comes
  // before "300" in the French sentence.
  const std::vector<Case> cases = {
      {"PLAY", {}, "JOUER"},
      {"Level {0}", {}, "Niveau {0} sur {3}"},     // no values: braces stay
      {"Level {0}", {"5"}, "Niveau {0} sur {3}"},  // a placeholder without a value: shown as is
      {"Reach {0} points today to win {1}", {"300", "a hint"}, "Gagnez a hint avec 300 points"},
      {"Moves", {}, "Moves"},  // not translated: the English text
      {"No such key", {}, "[Error]"},
  };
  // A key is looked up in the French table, then in the English one; "[Error]" appears only when
  // both lack it.
  for (const Case& c : cases) EXPECT_EQ(LocalizationController::GetText(c.key, c.values), c.shown);
}

TEST_F(LocalizationControllerTest, AnUnsupportedLanguageFallsBackToTheDefault) {
  // Asking for a language the game does not support is not an error: the current language info
  // ends up as English.
  for (L language : {L::Polish, L::Hindi, L::Unknown}) {
    LocalizationController::ChangeLanguage(language);
    EXPECT_EQ(LocalizationController::GetLanguageInfo().language, L::English);
  }
  EXPECT_EQ(LocalizationController::DefaultLanguageInfo().language, L::English);
}

TEST_F(LocalizationControllerTest, ABadTableLogsOneLineAndItsTextsAreEnglish) {
  struct Case {
    std::string name;
    std::optional<std::string> table;  // none: no file
    std::string play;
  };
  // The first three tables are unusable as a whole, so "PLAY" falls back to English. The last is
  // read entry by entry: the number under "Moves" is dropped while "JOUER" is kept.
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "PLAY"},
      {"not JSON", "{\"PLAY\": \"JOUER\"", "PLAY"},
      {"an array", "[\"JOUER\"]", "PLAY"},
      {"a number among the texts", R"({"PLAY": "JOUER", "Moves": 3})", "JOUER"},
  };
  for (const Case& c : cases) {
    // Without this the table of the previous case would still be there for a case that writes
    // none. Removing a file that does not exist is not an error.
    std::filesystem::remove(dir_ / "content/Localization/Text/French.json");
    if (c.table) WriteTable("French", *c.table);
    // The count must cover this load alone. From the second case on French is already the current
    // language, so the test also relies on ChangeLanguage reading the table again for the same
    // language.
    warnings_.clear();
    LocalizationController::ChangeLanguage(L::French);
    EXPECT_EQ(warnings_.size(), 1u) << c.name;
    EXPECT_EQ(LocalizationController::GetText("PLAY"), c.play) << c.name;
    EXPECT_EQ(LocalizationController::GetText("Moves"), "Moves") << c.name;
  }
}

TEST_F(LocalizationControllerTest, LanguageChangesAreAnnounced) {
  WriteTable("German", R"({"PLAY": "SPIELEN"})");
  std::vector<L> heard;
  engine::Subscription sub = LocalizationController::OnLanguageChanged().Subscribe(
      [&](const LanguageInfo& info) { heard.push_back(info.language); });
  LocalizationController::ChangeLanguage(L::German);
  // No Korean table is written here, yet the change is announced like any other.
  LocalizationController::ChangeLanguage(L::Korean);
  EXPECT_EQ(heard, (std::vector<L>{L::German, L::Korean}));
  EXPECT_TRUE(LocalizationController::GetLanguageInfo().textAnchor ==
              LanguageInfo::TextAnchor::UpperLeft);
  LocalizationController::ChangeLanguage(L::Arabic);
  EXPECT_TRUE(LocalizationController::GetLanguageInfo().RightToLeft());
}

TEST_F(LocalizationControllerTest, TheFirstRunTakesTheDeviceLanguageAndAnUpgradeKeepsEnglish) {
  struct Case {
    std::string name;
    bool enteredHomeBefore;
    L device;
    L chosen;
  };
  // A stored home-screen count marks a player from an earlier version, who stays in English
  // whatever the device says. Only a player without it gets the device language, and then only if
  // it is supported.
  const std::vector<Case> cases = {
      {"new player, French device", false, L::French, L::French},
      {"new player, unsupported device language", false, L::Polish, L::English},
      {"upgrading player, French device", true, L::French, L::English},
  };
  for (const Case& c : cases) {
    // The count must be saved before Restart, which closes the store and opens its file again.
    CPlayerPrefs::DeleteAll();
    if (c.enteredHomeBefore) CPlayerPrefs::SetInt("numof_enter_scene_Home", 3);
    CPlayerPrefs::Save();
    Restart();
    // The device language is set after Restart, since a restart brings back the device's own.
    SetDeviceLanguage(c.device);
    LocalizationController::Init();
    EXPECT_EQ(LocalizationController::GetLanguageInfo().language, c.chosen) << c.name;
    // Init stores its decision in all three cases, including the upgrade that keeps English.
    EXPECT_TRUE(CPlayerPrefs::HasKey("suggest_language")) << c.name;
  }
}

TEST_F(LocalizationControllerTest, TheChosenLanguageSurvivesARestart) {
  SetDeviceLanguage(L::French);
  LocalizationController::Init();
  ASSERT_EQ(LocalizationController::GetLanguageInfo().language, L::French);
  LocalizationController::ChooseLanguage(L::Japanese);
  Restart();
  // The device still reports French, so Japanese can come only from the stored choice.
  SetDeviceLanguage(L::French);
  LocalizationController::Init();
  EXPECT_EQ(LocalizationController::GetLanguageInfo().language, L::Japanese);
  // A run asked for a language stores it like a choice.
  Restart();
  // The request has to be made before Init, which lets it win over the stored Japanese and saves
  // it. The run after that makes no request and still starts in Thai.
  LocalizationController::SetRequestedLanguage(L::Thai);
  LocalizationController::Init();
  Restart();
  LocalizationController::Init();
  EXPECT_EQ(LocalizationController::GetLanguageInfo().language, L::Thai);
}

}  // namespace
}  // namespace tarvex::testing
