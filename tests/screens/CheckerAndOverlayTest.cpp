// Dialogs the game screen opens by itself, the input-holding overlay and the show/hide group.
#include <gtest/gtest.h>

#include <memory>

#include "core/InputController.h"
#include "engine/ui/Image.h"
#include "persistence/Prefs.h"
#include "screens/CUtils.h"
#include "screens/DialogChecker.h"
#include "screens/DialogController.h"
#include "screens/GroupItem.h"
#include "screens/OkDialog.h"
#include "screens/ScreensFixture.h"
#include "screens/TopOverlay.h"

namespace tarvex {
namespace {

// Tests the parts that work around a play: DialogChecker opening the rate dialog, TopOverlay
// holding input for a while, and GroupItem animating in and out. SetUp provides the
// InputController and DialogController these parts act on. The behaviour depends on time, so the
// tests step to just before and just after each deadline.
class GameScreenParts : public testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Start();
    input = App().SceneRoot().Create<InputController>();
    dialogs = App().SceneRoot().Create<DialogController>();
    // A plain OkDialog stands in for the rate dialog, since these tests only ask whether a dialog
    // of that type is showing.
    dialogs->SetBaseDialog(DialogType::RateGame, [] { return std::make_unique<OkDialog>(); });
  }
  InputController* input = nullptr;
  DialogController* dialogs = nullptr;
};

TEST_F(GameScreenParts, RateDialogOpensOnChosenLevelsUntilRated) {
  struct Case {
    int levelIndex;  // zero-based, as stored
    bool rated;
    bool shown;
  };
  // Stored indexes 7, 14 and 29 are the 8th, 15th and 30th levels. Index 8 shows that a neighbour
  // does not count, and the rated row that a rating silences a chosen level.
  const Case cases[] = {{7, false, true},  {14, false, true}, {29, false, true},
                        {8, false, false}, {7, true, false},  {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    // Rebuilds the fixture for each row, so neither an open dialog nor the rated flag carries
    // over. SetUp also renews the input and dialogs pointers.
    TearDown();
    SetUp();
    Prefs::setCurrentLevel(c.levelIndex);
    if (c.rated) CUtils::SetRateGame();
    App().SceneRoot().Create<DialogChecker>();
    app->StepSeconds(0.25f);
    EXPECT_FALSE(dialogs->IsDialogShowing()) << "not before 0.3 s";
    // Brings the total to 0.35 s, just past the 0.3 s delay.
    app->StepSeconds(0.1f);
    EXPECT_EQ(dialogs->IsDialogShowing(DialogType::RateGame), c.shown);
  }
}

TEST_F(GameScreenParts, OverlayHoldsInputForItsDurationThenRunsTheAction) {
  auto* overlay = App().SceneRoot().Create<TopOverlay>();
  app->StepFrames(1);
  int done = 0;
  overlay->Show(1.0f, [&] { ++done; });
  EXPECT_FALSE(input->InputEnable());
  app->StepSeconds(0.5f);
  EXPECT_TRUE(overlay->IsShown());
  // Half a turn, clockwise.
  EXPECT_NEAR(overlay->loading()->LocalRotation(), -180.0f, 8.0f);
  app->StepSeconds(0.6f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_TRUE(input->InputEnable());
}

TEST_F(GameScreenParts, OverlayShownAgainCancelsTheEarlierHide) {
  auto* overlay = App().SceneRoot().Create<TopOverlay>();
  app->StepFrames(1);
  int first = 0;
  overlay->Show(0.5f, [&] { ++first; });
  app->StepSeconds(0.3f);
  overlay->Show(1.0f);
  // At 0.7 s the first hide, due at 0.5 s, would have happened, while the second show lasts until
  // 1.3 s. The overlay must still be up, and the first action must not have run.
  app->StepSeconds(0.4f);
  EXPECT_TRUE(overlay->IsShown());
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(input->InputEnable());
}

TEST_F(GameScreenParts, GroupPopsPastFullSizeAndBecomesClickableAtTheEnd) {
  auto* group = App().SceneRoot().Create<GroupItem>();
  // Both flags are set before Init so that it can apply the hidden start state, fully transparent
  // and not clickable.
  group->isPop = true;
  group->isDefaultHide = true;
  group->Init();
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  EXPECT_FALSE(group->Interactable());
  int shown = 0, hidden = 0;
  auto s1 = group->onShowComplete.Subscribe([&] { ++shown; });
  auto s2 = group->onHideComplete.Subscribe([&] { ++hidden; });

  group->Show();
  // Stops at the peak of the pop, where the scale is above its final 1.0. The group is not
  // clickable yet, so a tap cannot land on it while it is still changing size.
  app->StepSeconds(group->PopTimeInMax());
  EXPECT_GT(group->LocalScale().x, 1.05f);
  EXPECT_FALSE(group->Interactable());
  app->StepSeconds(0.15f);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(group->Interactable());
  EXPECT_NEAR(group->LocalScale().x, 1.0f, 1e-3f);

  group->Hide();
  // Hiding takes clicks away at once but keeps blocking raycasts until the fade ends, so a tap in
  // between does not reach what lies underneath.
  EXPECT_FALSE(group->Interactable());
  EXPECT_TRUE(group->BlocksRaycasts()) << "still blocking while it fades";
  app->StepSeconds(0.3f);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(group->BlocksRaycasts());
  EXPECT_NEAR(group->Alpha(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace tarvex
