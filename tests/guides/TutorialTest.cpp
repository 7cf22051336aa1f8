// The first-play tutorials on the real game screen: "How To Play", the tip panels, the guiding
// hand and the stored flags that make each mode's tutorial run once.
#include <gtest/gtest.h>

#include "app/flow/FlowFixture.h"
#include "core/GuideMove.h"
#include "engine/base/PrefsStore.h"
#include "engine/ui/Text.h"
#include "guides/Guide.h"
#include "guides/GuideController.h"
#include "guides/GuideDialog.h"
#include "guides/GuideHand.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Prefs.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;
using Type = Guide::Type;

// kOneSlide with its solution recorded, so the tutorial has a first move to show.
const std::vector<AMove> kOneSlideSolution = {Slide(1, 0, 1, 1)};

// Drives the tutorial through the real screen and checks it from two sides: what is on display,
// and the shown and done flags. Shown is set once the tip takes over from the dialog, done once
// the level is won, and the state between the two is what lets a later visit resume.
class Tutorial : public FlowTest {
 protected:
  Tutorial() { UseSmallSurface(); }

  void AddFirstLevel(Mode mode) { AddLevel(mode, 0, 0, kOneSlide, 1, kOneSlideSolution); }

  // Returns null when the controller has no panel of that type; callers use the result unchecked,
  // so it suits only types known to be in the scene.
  Guide* Panel(Type type) const {
    for (Guide* guide : GuideController::instance->guides()) {
      if (guide->type() == type) return guide;
    }
    return nullptr;
  }
  GuideDialog* HowToPlay() const { return dynamic_cast<GuideDialog*>(CurrentDialog()); }
  // Null both when no overlay exists and when its hand is of another class, so tests assert on it
  // before reading positions. It is looked up anew each time because reopening a level or making a
  // move may change the overlay.
  GuideHand* Hand() const {
    GuideMove* overlay = GuideMove::Instance();
    return overlay ? dynamic_cast<GuideHand*>(overlay->guideHand()) : nullptr;
  }
  // Every panel but `type` is put away.
  void ExpectOnlyPanel(std::optional<Type> type) const {
    // Comparing with an empty optional is false for each panel, so passing std::nullopt demands
    // that none is showing.
    for (Guide* guide : GuideController::instance->guides()) {
      EXPECT_EQ(guide->IsShowing(), guide->type() == type) << Guide::TypeName(guide->type());
    }
  }
};

TEST_F(Tutorial, DailyAndChallengeTakeTheClassicTip) {
  struct Case {
    const char* mode;
    Type type;
  };
  const Case cases[] = {{"Classic", Type::ClassicTip},   {"Star", Type::StarTip},
                        {"Rotation", Type::RotationTip}, {"Moving", Type::MovingTip},
                        {"Daily", Type::ClassicTip},     {"Challenge", Type::ClassicTip}};
  // The scene is opened once; after that only the stored current mode changes, which shows that
  // GetGuideType follows the mode at the moment of the call.
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Prefs::setCurrentMode(c.mode);
    EXPECT_EQ(Guide::GetGuideType(), c.type);
  }
}

// The whole first visit of each mode: the dialog, the tip and the hand, the win that finishes it,
// and no tutorial on the next visit after a restart.
TEST_F(Tutorial, EachModesFirstLevelTeachesItsFirstMoveOnceAndRemembers) {
  struct Case {
    Mode mode;
    Type type;
  };
  const Case cases[] = {{Mode::Classic, Type::ClassicTip},
                        {Mode::Star, Type::StarTip},
                        {Mode::Rotation, Type::RotationTip},
                        {Mode::Moving, Type::MovingTip}};
  for (const Case& c : cases) {
    const std::string mode = Level::ModeName(c.mode);
    SCOPED_TRACE(mode);
    // Each mode needs a clean start: the loop near the end expects the other modes' done flags to
    // be unset, and the flag from the previous round would break that. The level is added after
    // the reset for the same reason.
    Reinstall();
    AddFirstLevel(c.mode);
    OpenLevel(mode, 0, 0);
    WaitForDialog(1);
    ASSERT_NE(HowToPlay(), nullptr);
    EXPECT_EQ(HowToPlay()->Title()->String(), "How To Play");
    // The dialog's text is picked by the numeric value of the tip type, so the order of the
    // contents table has to follow the order of Guide::Type.
    EXPECT_EQ(HowToPlay()->content()->String(), GuideDialog::contents[static_cast<int>(c.type)]);
    EXPECT_TRUE(board()->isGuiding());
    EXPECT_FALSE(board()->hintButton()->Interactable());
    ExpectOnlyPanel(std::nullopt);
    // Had opening the dialog set this flag, a player who left at this point would never get the
    // explanation again.
    EXPECT_FALSE(Guide::IsShown(c.type)) << "the dialog alone does not count as started";

    ASSERT_TRUE(app().TapNode("DialogController/GuideDialog/Panel/ButtonClose"));
    app().StepSeconds(0.5f);
    EXPECT_EQ(CurrentDialog(), nullptr);
    ExpectOnlyPanel(c.type);
    EXPECT_FLOAT_EQ(Panel(c.type)->contentGroup()->Alpha(), 1);
    ASSERT_NE(GuideMove::Instance(), nullptr);
    EXPECT_TRUE(GuideMove::Instance()->isGuide());
    // This pair, shown but not done, is the halfway state: the next start would bring the tip
    // without the dialog.
    EXPECT_TRUE(Guide::IsShown(c.type));
    EXPECT_FALSE(Guide::IsDone(c.type));

    WinOneSlide();
    ASSERT_NE(Win(), nullptr);
    EXPECT_TRUE(Guide::IsDone(c.type));
    EXPECT_FALSE(Panel(c.type)->IsShowing());
    // Finishing one tutorial must not mark another, or the player would miss the lesson of a mode
    // not yet played.
    for (Type other : {Type::ClassicTip, Type::StarTip, Type::RotationTip, Type::MovingTip}) {
      if (other != c.type) {
        EXPECT_FALSE(Guide::IsDone(other)) << Guide::TypeName(other);
      }
    }

    // The setup names level 0, 0 as the unlocked one again after the win and touches no guide
    // flag, so the stored done flag has to keep the tutorial away.
    OpenLevel(mode, 0, 0, [] { Prefs::SetUnlockedLevel(Prefs::currentMode(), 0, 0); });
    app().StepSeconds(1);
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_FALSE(board()->isGuiding());
    ExpectOnlyPanel(std::nullopt);
  }
}

TEST_F(Tutorial, BackClosesHowToPlayAndALevelLeftUnwonShowsTheTipAtOnceNextTime) {
  AddFirstLevel(Mode::Classic);
  OpenLevel("Classic", 0, 0);
  WaitForDialog(1);
  ASSERT_NE(HowToPlay(), nullptr);
  app().Back();
  app().StepSeconds(0.5f);
  EXPECT_EQ(CurrentDialog(), nullptr);
  ExpectOnlyPanel(Type::ClassicTip);
  EXPECT_TRUE(Guide::IsShown(Type::ClassicTip));

  // The player leaves before winning; the next start picks the tutorial up where it was.
  OpenLevel("Classic", 0, 0);
  // No setup is passed to this second start, so the flags left by the first one decide what
  // appears. The full second gives a wrongly queued dialog time to show up.
  app().StepSeconds(1);
  EXPECT_EQ(CurrentDialog(), nullptr) << "no second How To Play";
  ExpectOnlyPanel(Type::ClassicTip);
  EXPECT_TRUE(board()->isGuiding());
  ASSERT_NE(Hand(), nullptr);
  EXPECT_TRUE(Hand()->Playing());
  EXPECT_FALSE(Guide::IsDone(Type::ClassicTip));
  WinOneSlide();
  EXPECT_TRUE(Guide::IsDone(Type::ClassicTip));
}

TEST_F(Tutorial, OnlyTheModesFirstLevelRunsIt) {
  // Same board and recorded solution as a first level, but at index 1: only the position in the
  // mode differs, so that alone must switch the tutorial off.
  AddLevel(Mode::Classic, 0, 1, kOneSlide, 1, kOneSlideSolution);
  OpenLevel("Classic", 0, 1, [] { Prefs::SetUnlockedLevel("Classic", 0, 1); });
  app().StepSeconds(1);
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_FALSE(board()->isGuiding());
  ExpectOnlyPanel(std::nullopt);
  // A win with no panel showing finishes nothing.
  WinOneSlide();
  EXPECT_FALSE(Guide::IsDone(Type::ClassicTip));
}

TEST_F(Tutorial, TheHandDragsForASlideAndPressesForATurn) {
  // The bottom text row is y 0, so the up-down piece starts at (1, 0). It slides to (1, 1),
  // between start and goal, and a quarter turn there makes it join their right and left sides. The
  // solution thus holds one move of each kind.
  AddLevel(Mode::Rotation, 0, 0,
           {
               ".   .     .",
               "SR  .     GL",
               ".   NUD@  .",
           },
           2, std::vector<AMove>{Slide(1, 0, 1, 1), Turn(1, 1)});
  // Setting shown but leaving done unset skips the dialog, so the hand is already at work half a
  // second in.
  OpenLevel("Rotation", 0, 0, [] { Guide::SetShown(Type::RotationTip, true); });
  app().StepSeconds(0.5f);
  ASSERT_NE(Hand(), nullptr);
  // The board is three cells wide, so a third of its width is one cell, the length the drag from y
  // 0 to y 1 must have.
  const float edge = board()->Width() / 3;
  engine::Vec2 drag = Hand()->endPosition() - Hand()->startPosition();
  EXPECT_NEAR(drag.x, 0, 0.01f);
  EXPECT_NEAR(drag.y, edge, 0.01f) << "one cell up, in the board's units";
  EXPECT_FLOAT_EQ(Hand()->moveTime(), 1);
  EXPECT_TRUE(Hand()->Playing());
  EXPECT_NEAR(
      engine::Distance(GuideMove::Instance()->dotLineBox()->LocalPosition(), Hand()->endPosition()),
      0, 0.01f)
      << "the frame marks the cell the tile goes to";

  // The last two arguments are a step, one cell up, and not a target: cell (0, 1) is taken by the
  // start tile. After this slide the hand goes on to the recorded turn, whose two positions are
  // the same cell.
  SlideTile(1, 0, 0, 1);
  ASSERT_NE(Hand(), nullptr);
  EXPECT_EQ(Hand()->startPosition(), Hand()->endPosition()) << "a turn is pressed in place";
  // Long enough for the press to have begun but short enough that the hand has not faded, so both
  // the scale and the alpha can be checked at once.
  app().StepSeconds(0.4f);
  EXPECT_LT(Hand()->LocalScale().x, 1) << "the press squeezes the hand";
  EXPECT_GT(Hand()->Alpha(), 0);

  // The tile is asked for at its new cell, which works only if the slide updated the board's own
  // grid as well as the picture.
  app().Tap(board()->GetTile(CellPos(1, 1))->WorldPosition());
  WaitForDialog(6);
  ASSERT_NE(Win(), nullptr);
  EXPECT_TRUE(Guide::IsDone(Type::RotationTip));
}

TEST_F(Tutorial, APanelWithAnAutoHideTimeFinishesItself) {
  AddLevel(Mode::Classic, 0, 1, kOneSlide);
  OpenLevel("Classic", 0, 1, [] { Prefs::SetUnlockedLevel("Classic", 0, 1); });
  Guide* panel = Panel(Type::StarTip);
  // The time is set before Show, and the panel is one that a Classic level would not open itself,
  // so nothing but the timer can finish it.
  panel->autoHideAfterTime = 5;
  panel->Show();
  // The checks stand on both sides of the limit: 4.9 s is just short of 5, and the next 0.2 s
  // brings the total to 5.1.
  app().StepSeconds(4.9f);
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_FALSE(Guide::IsDone(Type::StarTip));
  app().StepSeconds(0.2f);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_TRUE(Guide::IsDone(Type::StarTip));
  // IsShowing turns false as soon as hiding starts, while the content stays active for its fade;
  // code that needs the picture gone has to look at the content group.
  app().StepSeconds(0.3f);
  EXPECT_FALSE(panel->contentGroup()->ActiveSelf()) << "put away at the end of its fade";
}

TEST_F(Tutorial, TheDailyPageExplainsTheMoveLimitAndIsReadOnce) {
  // A solution is recorded here on purpose: without one, the missing guidance could be put down to
  // having no move to show.
  AddLevel(Mode::Daily, 0, 0, kOneSlide, 1, kOneSlideSolution);
  OpenLevel("Daily", 0, 0);
  WaitForDialog(1);
  ASSERT_NE(HowToPlay(), nullptr);
  EXPECT_FALSE(HowToPlay()->content1()->ActiveSelf());
  EXPECT_TRUE(HowToPlay()->content2()->ActiveSelf());
  EXPECT_TRUE(HowToPlay()->tip1()->ActiveSelf());
  EXPECT_FALSE(board()->isGuiding()) << "the daily puzzle is never guided";
  ASSERT_TRUE(app().TapNode("DialogController/GuideDialog/Panel/ButtonClose"));
  app().StepSeconds(0.5f);
  // The daily page keeps its own flag in the strategy class, apart from the flags of Guide. The
  // second visit below depends on it.
  EXPECT_TRUE(Corvane::Strategy::DailyChallengeStrategy::IsGuideDone());
  ExpectOnlyPanel(std::nullopt);

  OpenLevel("Daily", 0, 0);
  app().StepSeconds(1);
  EXPECT_EQ(CurrentDialog(), nullptr);
}

// A flag the game did not write reads as "not shown": the tutorial runs again from its dialog,
// and the odd value is kept aside rather than lost.
TEST_F(Tutorial, DamagedFlagsReadAsNotShownAndAreKeptAside) {
  const std::string key = "is_guide_ClassicTip_shown";
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  // The two cases fail at different depths. The first writes raw text past CPlayerPrefs, so
  // decoding itself fails; the second goes through CPlayerPrefs, so 7 decodes well and only the
  // check of the value can turn it down.
  const Case cases[] = {
      {"cannot be decrypted",
       [&] { engine::PrefsStore::Default().SetString(key, "%%not base64"); }},
      {"neither 0 nor 1", [&] { CPlayerPrefs::SetInt(key, 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reinstall();
    AddFirstLevel(Mode::Classic);
    // The damage is passed as the setup step, after the reinstall, so that it is in the store when
    // the level starts and is not wiped with the old data.
    OpenLevel("Classic", 0, 0, c.damage);
    WaitForDialog(1);
    EXPECT_NE(HowToPlay(), nullptr) << "the tutorial starts from the beginning";
    EXPECT_TRUE(engine::PrefsStore::Default().HasKey("corrupt." + key));
    ASSERT_TRUE(app().TapNode("DialogController/GuideDialog/Panel/ButtonClose"));
    app().StepSeconds(0.5f);
    // Closing the dialog must be able to store a good value under the damaged key, or the tutorial
    // would start over at each visit.
    EXPECT_TRUE(Guide::IsShown(Type::ClassicTip)) << "written afresh";
  }
}

}  // namespace
}  // namespace tarvex::testing
