// The hint items explain themselves on their first use: a looping demonstration, a button that
// appears after one pass, and closing that uses the item.
#include <gtest/gtest.h>

#include "app/flow/FlowFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "guides/ItemGuideDialog.h"
#include "guides/ItemPreview.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

class ItemGuide : public FlowTest {
 protected:
  ItemGuide() { UseSmallSurface(); }

  // A level past the tutorial, so the hint buttons are the player's.
  void OpenSecondLevel() {
    AddLevel(Mode::Classic, 0, 1, kOneSlide, 1, std::vector<AMove>{Slide(1, 0, 1, 1)});
    OpenLevel("Classic", 0, 1, [] { Prefs::SetUnlockedLevel("Classic", 0, 1); });
  }
  ItemGuideDialog* Explanation() const { return dynamic_cast<ItemGuideDialog*>(CurrentDialog()); }
};

TEST_F(ItemGuide, TheFirstTapExplainsTheItemAndClosingUsesIt) {
  struct Case {
    const char* name;
    Board::HintType type;
    bool closeByBack;
  };
  const Case cases[] = {{"magnifying glass, closed by its button", Board::HintType::Path, false},
                        {"light bulb, closed by the back key", Board::HintType::Guide, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reinstall();
    OpenSecondLevel();
    const bool bulb = c.type == Board::HintType::Guide;
    auto tap = [&] { bulb ? board()->OnClickGuideHint() : board()->OnClickHint(); };
    tap();
    WaitForDialog(1);
    ASSERT_NE(Explanation(), nullptr);
    EXPECT_EQ(ItemGuideDialog::isGuide, bulb);
    // The tall panel's header band stretches with it; the title stays in the band's middle
    // (the band's middle lies 82/700 of the panel's height below its top).
    const engine::Rect panel = Explanation()->Panel()->WorldRect();
    const engine::Rect title = Explanation()->Title()->WorldRect();
    EXPECT_NEAR(panel.y + panel.h - (title.y + title.h / 2), panel.h * 82 / 700, 20);
    EXPECT_FALSE(board()->hintShowing() || board()->guideHintShowing()) << "nothing used yet";
    engine::Button* button = Explanation()->imageButtonContent();
    EXPECT_FLOAT_EQ(button->LocalScale().x, 0);

    // Not before the demonstration has played once.
    app().StepSeconds(3);
    EXPECT_EQ(Explanation()->itemPreview()->Passes(), 0);
    EXPECT_FALSE(button->Interactable());
    app().TapNode("DialogController/ItemGuideDialog/Panel/ButtonOk");
    app().StepFrames(2);
    ASSERT_NE(Explanation(), nullptr) << "a hidden button cannot close it";

    app().StepSeconds(6);
    ASSERT_NE(Explanation(), nullptr);
    EXPECT_GE(Explanation()->itemPreview()->Passes(), 1);
    EXPECT_TRUE(button->Interactable());
    EXPECT_FLOAT_EQ(button->LocalScale().x, 1);
    app().StepSeconds(9);
    ASSERT_NE(Explanation(), nullptr);
    EXPECT_GE(Explanation()->itemPreview()->Passes(), 2) << "the demonstration loops";

    if (c.closeByBack) {
      app().Back();
    } else {
      ASSERT_TRUE(app().TapNode("DialogController/ItemGuideDialog/Panel/ButtonOk"));
    }
    app().StepSeconds(0.5f);
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_TRUE(bulb ? board()->guideHintShowing() : board()->hintShowing()) << "the item is used";
    EXPECT_TRUE(bulb ? DataManager::LoadShowGuideHintGuide() : DataManager::LoadShowHintGuide());

    // The second tap goes straight to the hint: here it puts the shown hint away.
    tap();
    app().StepSeconds(0.5f);
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_FALSE(bulb ? board()->guideHintShowing() : board()->hintShowing());
  }
}

// Every mode's demonstration plays pass after pass and sets the board back between passes.
TEST(ItemPreviewLoop, EachModesDemonstrationLoopsAndResetsItsBoard) {
  const Mode modes[] = {Mode::Classic, Mode::Star, Mode::Rotation, Mode::Moving, Mode::Challenge};
  for (Mode mode : modes) {
    for (bool isGuide : {true, false}) {
      SCOPED_TRACE(Level::ModeName(mode) + (isGuide ? " light bulb" : " magnifying glass"));
      TestApp t({.width = 135, .height = 240});
      auto* preview = t.App().SceneRoot().Create<ItemPreview>();
      int passes = 0;
      preview->Init(mode, isGuide, [&] { ++passes; });
      engine::Vec2 start = preview->ball()->LocalPosition();
      std::vector<engine::Vec2> homes;
      for (engine::Image* image : preview->imageMoves()) homes.push_back(image->LocalPosition());

      // Pass by pass: the ball ends at the goal, and the next pass begins from the start.
      for (int pass = 1; pass <= 2; ++pass) {
        for (int frame = 0; frame < 20 * 60 && passes < pass; ++frame) t.StepFrames(1);
        ASSERT_EQ(passes, pass);
        if (isGuide) {
          engine::Vec2 goal = ItemPreview::CellCentre(15);
          EXPECT_LT(engine::Distance(preview->ball()->LocalPosition(), goal),
                    ItemPreview::tileWidth / 2)
              << "pass " << pass;
        }
        // The reset is over 1 s into the next pass, while its item animation still plays.
        t.StepSeconds(2.4f);
        EXPECT_LT(engine::Distance(preview->ball()->LocalPosition(), start), 0.5f);
        for (std::size_t i = 0; i < homes.size(); ++i)
          EXPECT_LT(engine::Distance(preview->imageMoves()[i]->LocalPosition(), homes[i]), 0.5f)
              << "tile " << i;
      }
      if (!isGuide) {
        ASSERT_EQ(preview->tileHints().size(), 5u);
      }
      EXPECT_EQ(preview->Passes(), passes);
    }
  }
}

}  // namespace
}  // namespace tarvex::testing
