// The helpers that keep screen elements in step with the language: texts, pictures, rows and
// the two adapters.
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "localization/ArabicShaper.h"
#include "localization/LocalizationFixture.h"
#include "localization/LocalizationImage.h"
#include "localization/LocalizationLayout.h"
#include "localization/LocalizationRectTransformAdapter.h"
#include "localization/LocalizationText.h"
#include "localization/LocalizationTextAdapter.h"
#include "services/device/SystemLanguageExtension.h"

namespace tarvex::testing {
namespace {

using L = SystemLanguageEx;

// The fixture's constructor has run by the time this one does, so the table folder and the English
// table already exist. Neither table here has "Moves" or the "Reach" text.
class LocalizationComponentsTest : public LocalizationFixture {
 protected:
  LocalizationComponentsTest() {
    WriteTable("French", R"({"PLAY": "jouer", "Level {0}": "Niveau {0}"})");
    WriteTable("Arabic", R"({"PLAY": "العب", "Level {0}": "المستوى {0}"})");
  }
  engine::Node& Root() { return app_.SceneRoot(); }
};

TEST_F(LocalizationComponentsTest, TextsFollowEveryChangeAndTextsMadeLaterStartInTheNewLanguage) {
  LocalizationController::ChangeLanguage(L::English);
  auto* play = Root().Create<engine::Text>("Play");
  // The French table holds "jouer" in lower case, so the "JOUER" expected below can come only from
  // the binding's upper-case setting, which must be applied again at each language change.
  LocalizationText::Bind(*play, "PLAY").setUpper(true);
  auto* level = Root().Create<engine::Text>("Level");
  LocalizationText::Bind(*level, "Level {0}", {"7"});
  StepFrame();
  EXPECT_EQ(play->String(), "PLAY");
  // No frame is stepped between this change and the checks: a bound text must be rewritten within
  // the ChangeLanguage call itself.
  LocalizationController::ChangeLanguage(L::French);
  EXPECT_EQ(play->String(), "JOUER") << "upper case forced";
  EXPECT_EQ(level->String(), "Niveau 7");
  // New arguments reuse the key already bound and show at once: "Niveau {0}" with "8" gives
  // "Niveau 8".
  LocalizationText::Of(*level)->SetArgs({"8"});
  EXPECT_EQ(level->String(), "Niveau 8");

  auto* later = Root().Create<engine::Text>("Later");
  LocalizationText::Bind(*later, "Level {0}", {"2"});
  StepFrame();
  EXPECT_EQ(later->String(), "Niveau 2");
  // The plain text has to end the binding made above; otherwise the change to English would
  // overwrite "x3" with "Level 2".
  LocalizationText::ShowPlain(*later, "x3");
  LocalizationController::ChangeLanguage(L::English);
  EXPECT_EQ(later->String(), "x3") << "a plain text follows no key";
  // The frame after Destroy lets the removal take effect before the next announcement. No value is
  // checked afterwards; the test passes if that change runs through without touching the destroyed
  // text.
  play->Destroy();
  StepFrame();
  LocalizationController::ChangeLanguage(L::French);  // a destroyed text hears nothing
}

TEST_F(LocalizationComponentsTest, ArabicTextsAreDrawnInDisplayOrderWithTheirLinesInReadingOrder) {
  // This replaces the class's Arabic table and must come before the change to Arabic, which loads
  // it. In the raw string \n is a JSON escape, so the loaded text has two lines.
  WriteTable("Arabic", R"({"PLAY": "السطر الأول\nالسطر الثاني"})");
  LocalizationController::ChangeLanguage(L::Arabic);
  auto* text = Root().Create<engine::Text>("Text");
  LocalizationText::Bind(*text, "PLAY");
  // GetLanguageProcessedText gives Arabic lines last first, while the element must show the first
  // line on top, so the binding has to turn the line order round again.
  EXPECT_EQ(text->String(),
            ArabicShaper::Shape("السطر الأول") + "\n" + ArabicShaper::Shape("السطر الثاني"));
  EXPECT_TRUE(text->Style().visualOrder);
  EXPECT_TRUE(text->Style().rightToLeft);
  LocalizationController::ChangeLanguage(L::English);
  EXPECT_EQ(text->String(), "PLAY");
  // The drawing flags belong to the language, not to the element: leaving Arabic must clear them,
  // or English would be drawn as if already in display order.
  EXPECT_FALSE(text->Style().visualOrder);
}

TEST_F(LocalizationComponentsTest, ARowIsMirroredOnlyWhenTheDirectionChanges) {
  LocalizationController::ChangeLanguage(L::English);
  auto* row = Root().Create<engine::HorizontalLayout>("Row");
  row->SetChildAlignment(engine::LayoutGroup::Alignment::UpperLeft);
  // Equal sizes make each child's x depend on its place in the row alone.
  for (const char* name : {"a", "b", "c"}) row->Create<engine::Node>(name)->SetSize({100, 100});
  LocalizationLayout::Attach(*row);
  auto order = [row] {
    std::string names;
    // Children that opt out of the layout are skipped, so the string names just the nodes the row
    // places.
    for (std::size_t i = 0; i < row->ChildCount(); ++i)
      if (!row->Child(i)->IgnoreLayout()) names += row->Child(i)->Name();
    return names;
  };
  StepFrame();
  const float aLeftToRight = row->Find("a")->LocalPosition().x;
  struct Step {
    L language;
    std::string order;
  };
  // Arabic comes twice in a row on purpose. Reversing at every change instead of every change of
  // direction would turn "cba" back into "abc" at the second one.
  for (const Step& step : std::vector<Step>{
           {L::French, "abc"}, {L::Arabic, "cba"}, {L::Arabic, "cba"}, {L::English, "abc"}}) {
    LocalizationController::ChangeLanguage(step.language);
    StepFrame();
    EXPECT_EQ(order(), step.order) << SystemLanguageExtension::Name(step.language);
  }
  // After going to Arabic and back, the child must stand exactly where it stood before the first
  // mirroring.
  EXPECT_FLOAT_EQ(row->Find("a")->LocalPosition().x, aLeftToRight);
  LocalizationController::ChangeLanguage(L::Arabic);
  StepFrame();
  EXPECT_GT(row->Find("a")->LocalPosition().x, row->Find("c")->LocalPosition().x);
  EXPECT_TRUE(row->ChildAlignment() == engine::LayoutGroup::Alignment::UpperRight);
}

TEST_F(LocalizationComponentsTest, AdaptersOnAScreenOpenedAfterAChangeStartWithItsValues) {
  // The language changes before the text exists, so its adapters never hear the announcement and
  // must read the current language when they start.
  LocalizationController::ChangeLanguage(L::Arabic);
  auto* text = Root().Create<engine::Text>("Title");
  engine::TextStyle style;
  style.size = 40;
  style.hAlign = engine::HAlign::Left;
  text->SetStyle(style);
  text->SetLocalPosition({-200, 50});
  // Each set begins as a copy of the authored style and differs only in the fields assigned after
  // it: Thai keeps the left alignment, Arabic keeps size 40. There is no English set, so English
  // has to fall back to the authored values.
  TextAdaptData thai = LocalizationTextAdapter::Capture(*text);
  thai.language = L::Thai;
  thai.fontSize = 34;
  thai.lineSpacing = 1.3f;
  TextAdaptData arabic = LocalizationTextAdapter::Capture(*text);
  arabic.language = L::Arabic;
  arabic.alignment = LanguageInfo::TextAnchor::MiddleRight;
  text->Create<LocalizationTextAdapter>(std::vector<TextAdaptData>{thai, arabic});
  // Mirroring negates x: -200 becomes 200 in Arabic and returns to -200 in Thai.
  LocalizationRectTransformAdapter::MirrorForRightToLeft(*text);
  StepFrame();  // the screen starts in Arabic
  EXPECT_TRUE(text->Style().hAlign == engine::HAlign::Right);
  EXPECT_FLOAT_EQ(text->LocalPosition().x, 200);
  LocalizationController::ChangeLanguage(L::Thai);
  EXPECT_FLOAT_EQ(text->Style().size, 34);
  EXPECT_FLOAT_EQ(text->Style().lineSpacing, 1.3f);
  EXPECT_TRUE(text->Style().hAlign == engine::HAlign::Left);
  EXPECT_FLOAT_EQ(text->LocalPosition().x, -200);
  LocalizationController::ChangeLanguage(L::English);
  EXPECT_FLOAT_EQ(text->Style().size, 40) << "the authored values are the default set";
}

TEST_F(LocalizationComponentsTest, PicturesComeFromTheLanguagesSetOrNone) {
  const auto folder = dir_ / "content" / "Localization" / "Image" / "French";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // lookup.
  std::ofstream(folder / "title.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
  LocalizationController::ChangeLanguage(L::English);
  auto* image = Root().Create<engine::Image>("Title");
  LocalizationImage::Bind(*image, "title");
  EXPECT_EQ(image->Picture(), "");
  LocalizationController::ChangeLanguage(L::French);
  EXPECT_EQ(image->Picture(), "Localization/Image/French/title.svg");
  // An image key is formatted like a text key: "{0}" with "title" becomes "title" before the file
  // is looked up.
  EXPECT_EQ(LocalizationController::GetImage("{0}", {"title"}),
            std::optional<std::string>("Localization/Image/French/title.svg"));
}

}  // namespace
}  // namespace tarvex::testing
