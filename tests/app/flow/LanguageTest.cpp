// The game's screens in another language: a switch while a screen is open changes every text on
// it, a screen opened later starts in the language, and the choice outlives the process.
#include <fstream>
#include <functional>

#include "app/flow/FlowFixture.h"
#include "diagnostics/GameTest.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationController.h"

namespace tarvex::testing {
namespace {

using L = SystemLanguageEx;
using Mode = Level::LevelMode;

// Checks translated screens against a small set of language files written into the fixture's own
// content folder. The tests open a screen, read its texts or label styles from the node tree,
// switch the language and read them again. One covers a switch on an open screen and a restart on
// the same progress, the other a screen built in a right-to-left language and then turned back.
class Language : public FlowTest {
 protected:
  Language() {
    // The fixture links only Art and Config to the shipped content, so this is a real folder and
    // the files written here stay in the temporary one.
    const auto text = content() / "Localization" / "Text";
    std::filesystem::create_directories(text);
    std::filesystem::copy_file(
        std::filesystem::path(TARVEX_CONTENT_DIR) / "Localization" / "Text" / "English.json",
        text / "English.json");
    // Keys are the English texts. STAR is left out on purpose of the test below, which expects it
    // to stay English.
    std::ofstream(text / "French.json") << R"({"PLAY": "JOUER", "CLASSIC": "CLASSIQUE",
        "Level {0}": "Niveau {0}", "Moves": "Coups", "Cosmic": "Cosmique"})";
    std::ofstream(text / "Arabic.json") << R"({"PLAY": "العب", "Level {0}": "المستوى {0}",
        "Moves": "الحركات", "Cosmic": "كوني"})";
  }

  // Every text shown under `node` that is on screen.
  static void Texts(engine::Node& node, std::vector<std::string>& out) {
    // An inactive node ends the walk for its whole subtree, so texts in a hidden panel are not
    // collected even if they are active themselves.
    if (!node.ActiveSelf()) return;
    if (auto* text = dynamic_cast<engine::Text*>(&node)) out.push_back(text->String());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Texts(*node.Child(i), out);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    Texts(app().App().SceneRoot(), out);
    return out;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    // Compares whole strings: a label reading "PLAY AGAIN" would not count as "PLAY".
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(Language, TheOverlaysSwitchChangesTheOpenScreenAndTheChoiceIsKept) {
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  ASSERT_TRUE(Has(Shown(), "PLAY"));
  GameTest::SetTestMode(true);
  const std::vector<std::string> names = GameTest::SupportedLanguages();
  // ChangeLanguage takes a position in the list of supported languages, so the name is turned into
  // its index: third in the list gives 2.
  const auto french = std::find(names.begin(), names.end(), "French") - names.begin();
  GameTest::ChangeLanguage(static_cast<int>(french));
  app().StepFrames(1);
  std::vector<std::string> shown = Shown();
  EXPECT_TRUE(Has(shown, "JOUER"));
  EXPECT_TRUE(Has(shown, "CLASSIQUE"));
  EXPECT_FALSE(Has(shown, "PLAY")) << "no text keeps the old language";
  EXPECT_TRUE(Has(shown, "STAR")) << "an untranslated text stays English";

  // Open first closes the running game, which saves the preferences, then starts on the same data
  // folder. No language is set this time, so French can only come from the store.
  Open(kHomeScene);  // a new process
  EXPECT_EQ(LocalizationController::GetLanguageInfo().language, L::French);
  EXPECT_TRUE(Has(Shown(), "JOUER"));
}

TEST_F(Language, AGameScreenOpenedInArabicStartsMirrored) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  // The choice is made after the store opens and before the scene loads, so the header is laid out
  // in Arabic from the start rather than switched.
  OpenLevel("Classic", 0, 0, [] { LocalizationController::ChooseLanguage(L::Arabic); });
  ASSERT_NE(board(), nullptr);
  engine::Node* header = dynamic_cast<engine::Node*>(board()->GameHeader());
  ASSERT_NE(header, nullptr);
  auto* world = dynamic_cast<engine::Text*>(header->Find("TextWorld"));
  auto* moves = dynamic_cast<engine::Text*>(header->Find("Counters/LabelMove"));
  ASSERT_TRUE(world && moves);
  EXPECT_TRUE(world->Style().hAlign == engine::HAlign::Right);
  EXPECT_GT(world->LocalPosition().x, 0) << "the world's name moves to the right";
  EXPECT_GT(moves->LocalPosition().x, 0) << "the moves come first from the right";
  EXPECT_TRUE(world->Style().visualOrder);
  // Switching back must undo the mirroring on the open screen. The labels found above are read
  // again, so the header has to keep the same nodes through the switch.
  LocalizationController::ChangeLanguage(L::English);
  app().StepFrames(1);
  EXPECT_EQ(world->String(), "Cosmic");
  EXPECT_LT(world->LocalPosition().x, 0);
  EXPECT_LT(moves->LocalPosition().x, 0);
  EXPECT_FALSE(world->Style().visualOrder);
}

}  // namespace
}  // namespace tarvex::testing
