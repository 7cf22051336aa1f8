// The dialog stack: how a new dialog treats the one in front, what comes back when the front one
// closes, the back key, and the board held while a dialog is open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/BallProvider.h"
#include "core/Board.h"
#include "core/BoardSimController.h"
#include "core/InputController.h"
#include "core/support/BoardFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"
#include "screens/DialogController.h"
#include "screens/OkDialog.h"
#include "screens/ScreenFader.h"
#include "screens/ScreensFixture.h"
#include "screens/YesNoDialog.h"

namespace tarvex {
namespace {

using testing::ScreensTest;

// Drives a DialogController through a running app by opening dialogs, stepping time and checking
// what is left on the stack. Open asks GetDialog for a dialog and hands it to ShowDialog; Settle
// then steps past the animations, while tests of half-finished states step a few frames instead.
// Subscriptions count the opened and closed announcements and a hook logs ad requests, so a test
// can tell a dialog's own close from the moment the stack empties. Dialogs that may be destroyed
// during a test are held by NodeRef, which can still be asked whether its node is alive.
class Dialogs : public ScreensTest {
 protected:
  // Start comes before the first use of App(), whose scene root takes both controllers as
  // children.
  void SetUp() override {
    ScreensTest::SetUp();
    Start();
    input = App().SceneRoot().Create<InputController>();
    dialogs = App().SceneRoot().Create<DialogController>();
    // Only these three types get a template. MissingTemplateShowsNothing relies on DailyReward
    // having none, so adding it here would break that test.
    for (DialogType type : {DialogType::Win, DialogType::Pause, DialogType::Shop})
      dialogs->SetBaseDialog(type, [] { return std::make_unique<OkDialog>(); });
    openedSub = dialogs->onDialogsOpened.Subscribe([this] { ++opened; });
    // This counts the stack running empty, not each dialog that closes: it stays 0 when a dialog
    // is replaced, or when a stacked one closes and uncovers another.
    closedSub = dialogs->onDialogsClosed.Subscribe([this] { ++closed; });
    // The hook is set on the Dialog class rather than on one dialog and captures this fixture, so
    // it has to be set again for each new fixture object.
    Dialog::SetAdRequestHook([this](DialogType type) { adRequests.push_back(type); });
  }

  // The pointer comes back whether or not the show was accepted, so it may belong to a dialog
  // about to be destroyed. Wrap it in a NodeRef before stepping if the dialog might go.
  Dialog* Open(DialogType type, DialogShow option) {
    Dialog* dialog = dialogs->GetDialog(type);
    dialogs->ShowDialog(dialog, option);
    return dialog;
  }
  // Long enough for any show or hide animation to end.
  void Settle() { app->StepSeconds(0.5f); }

  InputController* input = nullptr;
  DialogController* dialogs = nullptr;
  engine::Subscription openedSub, closedSub;
  int opened = 0, closed = 0;
  std::vector<DialogType> adRequests;
};

TEST_F(Dialogs, EachShowOptionTreatsTheFrontDialogByItsRule) {
  struct Case {
    DialogShow option;
    bool secondShown;   // the new dialog is in front
    bool firstAlive;    // the first still exists once animations are over
    bool firstActive;   // ... and is on screen
    std::size_t stack;  // entries on the stack
  };
  // With REPLACE_CURRENT the first dialog is destroyed, yet the stack still counts 2 while the
  // second is open. STACK also gives 2 but keeps the first alive and hidden, and OVER_CURRENT
  // leaves it on screen as well.
  const Case cases[] = {
      {DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, false, true, true, 1},
      {DialogShow::REPLACE_CURRENT, true, false, false, 2},
      {DialogShow::STACK, true, true, false, 2},
      {DialogShow::OVER_CURRENT, true, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.option));
    // Each case needs an empty stack, so the fixture is rebuilt inside the loop. The calls stay
    // paired: the first TearDown ends the SetUp that gtest ran, and gtest's own TearDown ends the
    // last SetUp. The counters are members that SetUp does not reset, so this test does not read
    // them.
    TearDown();
    SetUp();
    engine::NodeRef<Dialog> first = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
    Settle();
    engine::NodeRef<Dialog> second = Open(DialogType::Pause, c.option);
    Settle();
    EXPECT_EQ(dialogs->current() == second.Get() && second.Alive(), c.secondShown);
    EXPECT_EQ(first.Alive(), c.firstAlive);
    // A replaced first dialog no longer exists here, so it must not be dereferenced.
    if (c.firstAlive) {
      EXPECT_EQ(first->ActiveSelf(), c.firstActive);
    }
    EXPECT_EQ(dialogs->StackSize(), c.stack);
    if (!c.secondShown) {
      EXPECT_FALSE(second.Alive()) << "a refused dialog is not left behind";
    }
  }
}

TEST_F(Dialogs, ReplacedDialogNeverComesBackAndTheLastCloseIsAnnouncedOnce) {
  engine::NodeRef<Dialog> first = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  Dialog* second = Open(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  // The first plays its hide animation before it goes.
  EXPECT_TRUE(first.Alive());
  // The dialog is marked as closing as soon as it is replaced; the animator state is read only two
  // frames later.
  EXPECT_TRUE(first->IsClosing());
  app->StepFrames(2);
  EXPECT_EQ(first->Animator().State(), "hide");
  Settle();
  EXPECT_FALSE(first.Alive());
  // The replaced dialog is gone, but the second is still open, so nothing is announced yet.
  EXPECT_EQ(closed, 0);

  second->Close();
  Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(dialogs->current(), nullptr);
  EXPECT_FALSE(dialogs->IsDialogShowing());
  EXPECT_EQ(dialogs->StackSize(), 0u);
}

TEST_F(Dialogs, ClosingSoonAfterAReplaceDoesNotBringTheReplacedOneBack) {
  Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  Dialog* second = Open(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  app->StepFrames(1);
  // Closed while the first is still fading out: it animated, so it is not idle; it goes at once.
  second->Close();
  Settle();
  // Two dialogs have ended, the replaced one and the one closed by hand, but the emptied stack is
  // announced once.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(dialogs->current(), nullptr);
  EXPECT_EQ(dialogs->StackSize(), 0u);
}

TEST_F(Dialogs, StackedDialogComesBackWhenTheOneOverItCloses) {
  engine::NodeRef<Dialog> first = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  Dialog* second = Open(DialogType::Shop, DialogShow::STACK);
  Settle();
  // The covered dialog is switched off but not destroyed; closing the one over it needs it alive
  // to bring it back.
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_FALSE(first->IsShowing());

  second->Close();
  Settle();
  ASSERT_TRUE(first.Alive());
  EXPECT_EQ(dialogs->current(), first.Get());
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_TRUE(first->IsShowing());
  EXPECT_EQ(dialogs->StackSize(), 1u) << "coming back does not push it twice";
  EXPECT_EQ(closed, 0);
  // Showing again runs the whole show, interstitial request included.
  EXPECT_EQ(adRequests,
            (std::vector<DialogType>{DialogType::Win, DialogType::Shop, DialogType::Win}));

  first->Close();
  Settle();
  EXPECT_EQ(closed, 1);
}

TEST_F(Dialogs, ButtonBoundShowRefusesWhileAnotherIsOpenAndLeavesNothingBehind) {
  Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  // Taken with Win already open, so a Pause dialog created for the refused request and then left
  // behind would show up as one extra child.
  std::size_t children = dialogs->ChildCount();
  // This overload takes a plain int and no show option; with Win in front it has the same result
  // as DONT_SHOW_IF_OTHERS_SHOWING.
  dialogs->ShowDialog(static_cast<int>(DialogType::Pause));
  app->StepFrames(2);
  EXPECT_TRUE(dialogs->IsDialogShowing(DialogType::Win));
  EXPECT_EQ(dialogs->ChildCount(), children);
  EXPECT_EQ(opened, 1);
}

TEST_F(Dialogs, CloseDuringTheShowAnimationClosesAtOnce) {
  engine::NodeRef<Dialog> dialog = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  app->StepFrames(3);
  // Guards the test itself: if the show animation had already ended after three frames, Close
  // would be tested from the idle state instead.
  ASSERT_FALSE(dialog->IsIdle());
  dialog->Close();
  EXPECT_EQ(closed, 1) << "the close finished without waiting for a hide animation";
  app->StepFrames(1);
  EXPECT_FALSE(dialog.Alive());
}

TEST_F(Dialogs, BackKeyClosesOnlyTheTopDialogAndOnlyOnce) {
  engine::NodeRef<Dialog> first = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  engine::NodeRef<Dialog> second = Open(DialogType::Shop, DialogShow::STACK);
  Settle();
  int secondClosed = 0;
  auto sub = second->onDialogClosed.Subscribe([&](Dialog*) { ++secondClosed; });
  // Two presses with no frame between them: the second press must neither close the Shop dialog
  // again nor fall through to the Win dialog beneath it.
  app->Back();
  app->Back();
  Settle();
  EXPECT_EQ(secondClosed, 1);
  EXPECT_FALSE(second.Alive());
  ASSERT_TRUE(first.Alive());
  EXPECT_TRUE(first->IsShowing());

  app->Back();
  Settle();
  EXPECT_FALSE(first.Alive());
  EXPECT_EQ(closed, 1);
}

TEST_F(Dialogs, BackKeyIsIgnoredWhileInputIsOffOrEscapeIsDisabled) {
  Dialog* dialog = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  input->SetInputEnable(false);
  app->Back();
  Settle();
  EXPECT_TRUE(dialog->IsShowing());
  // Input goes back on before escape is disabled, so that in the second half only the escape flag
  // can be what keeps the dialog open.
  input->SetInputEnable(true);
  dialog->setEnableEscape(false);
  app->Back();
  Settle();
  EXPECT_TRUE(dialog->IsShowing());
}

TEST_F(Dialogs, OkAndYesNoDialogsCarryTheirTextsAndRunTheirListener) {
  int ok = 0, yes = 0, no = 0;
  dialogs->ShowOkDialog(
      "Notice", "Not enough gems", [&] { ++ok; }, DialogShow::REPLACE_CURRENT);
  Settle();
  auto* okDialog = dynamic_cast<OkDialog*>(dialogs->current());
  ASSERT_NE(okDialog, nullptr);
  EXPECT_EQ(okDialog->Title()->String(), "Notice");
  EXPECT_EQ(okDialog->message()->String(), "Not enough gems");
  // One tap has to do two things, run the listener and close the dialog; both are checked after
  // the animations have ended.
  ASSERT_TRUE(app->TapNode("DialogController/OkDialog/Panel/OkButton"));
  Settle();
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(dialogs->IsDialogShowing());

  // The first callback belongs to Yes and the second to No, so tapping NoButton must leave yes at
  // 0 and raise no to 1.
  dialogs->ShowYesNoDialog(
      "Quit", "Leave the level?", [&] { ++yes; }, [&] { ++no; }, DialogShow::REPLACE_CURRENT);
  Settle();
  ASSERT_TRUE(app->TapNode("DialogController/YesNoDialog/Panel/NoButton"));
  Settle();
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 1);
  EXPECT_FALSE(dialogs->IsDialogShowing());
}

TEST_F(Dialogs, MissingTemplateShowsNothing) {
  dialogs->ShowDialog(DialogType::DailyReward, DialogShow::REPLACE_CURRENT);
  app->StepFrames(2);
  EXPECT_FALSE(dialogs->IsDialogShowing());
  EXPECT_EQ(opened, 0);
}

TEST_F(Dialogs, NewLookTemplateWinsWhereItExists) {
  Corvane::Strategy::ContrastStrategy::Initialize(SystemLanguageEx{});
  // Pause now has both templates and gets the YesNoDialog registered here. Win has only its base
  // template, so GetDialog falls back to the OkDialog.
  dialogs->SetContrastBaseDialog(DialogType::Pause, [] { return std::make_unique<YesNoDialog>(); });
  EXPECT_NE(dynamic_cast<YesNoDialog*>(dialogs->GetDialog(DialogType::Pause)), nullptr);
  EXPECT_NE(dynamic_cast<OkDialog*>(dialogs->GetDialog(DialogType::Win)), nullptr);
}

TEST_F(Dialogs, FadedDialogOpensAndClosesBehindTheScreenFade) {
  auto* fader = App().SceneRoot().Create<ScreenFader>();
  // Finishes a fade in before the dialog is shown, so the input blocking checked below comes from
  // the dialog's own fade.
  fader->FadeIn();
  Settle();
  Dialog* dialog = dialogs->GetDialog(DialogType::Win);
  dialog->setUseScreenFader(true);
  dialog->setEnableAd(false);
  engine::NodeRef<Dialog> ref(dialog);
  dialogs->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
  EXPECT_FLOAT_EQ(dialog->Alpha(), 0);
  EXPECT_FALSE(dialog->Interactable());
  EXPECT_TRUE(fader->IsBlockingInput());
  // A fade ends between 0.15 and 0.25 s, so this step covers the fade out and the next 0.25 s
  // covers the fade in, after which input returns.
  app->StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(dialog->Alpha(), 1) << "revealed once the screen is dark";
  EXPECT_FALSE(dialog->Interactable());
  app->StepSeconds(0.25f);
  EXPECT_TRUE(dialog->Interactable());
  EXPECT_FALSE(fader->IsBlockingInput());

  dialog->Close();
  app->StepSeconds(0.1f);
  EXPECT_TRUE(ref.Alive()) << "the close waits for the fade out";
  // Brings the time since Close to 0.25 s, past the end of the fade out, where the dialog is
  // destroyed. The fader still needs another 0.25 s to clear the screen.
  app->StepSeconds(0.15f);
  EXPECT_FALSE(ref.Alive());
  EXPECT_EQ(closed, 1);
  app->StepSeconds(0.25f);
  EXPECT_FALSE(fader->IsBlockingInput());
  EXPECT_EQ(fader->State(), "Idle");
  EXPECT_TRUE(adRequests.empty()) << "this dialog asked for no interstitial";
}

TEST_F(Dialogs, BoardIsHeldUnderTheDialogIdWhileADialogIsOpen) {
  Prefs::setCurrentMode("Classic");
  App().SceneRoot().Create<BallProvider>();
  Board* board = App().SceneRoot().Create<Board>(400.0f);
  BoardSimController listener(*board);
  board->SetListener(&listener);
  board->LoadLevel(testing::MakeLevel({
                       ".  .   .",
                       ".  .   .",
                       "SR NLR GL",
                   }),
                   false);
  board->StartScene();
  // The board was added to the root after the dialog controller, so this moves the controller
  // behind it to the end of the child order.
  dialogs->SetAsLastSibling();
  app->StepFrames(1);
  // Makes sure the board is not already held under this id, or the checks after opening a dialog
  // would prove nothing.
  ASSERT_FALSE(board->ballPauseSet().count(Dialog::pauseId));

  Dialog* first = Open(DialogType::Win, DialogShow::REPLACE_CURRENT);
  Settle();
  EXPECT_TRUE(board->ballPauseSet().count(Dialog::pauseId));

  // A dialog stacked over it and closed again: the one coming back still holds the board.
  Dialog* second = Open(DialogType::Shop, DialogShow::STACK);
  Settle();
  second->Close();
  Settle();
  EXPECT_TRUE(board->ballPauseSet().count(Dialog::pauseId));

  first->Close();
  Settle();
  EXPECT_FALSE(board->ballPauseSet().count(Dialog::pauseId));
}

}  // namespace
}  // namespace tarvex
