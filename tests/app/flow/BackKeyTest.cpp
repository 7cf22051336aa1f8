// The back key on every screen, dialog and page: each press ends where the player can go on.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/flow/FlowFixture.h"
#include "dialogs/ChallengeResurrectPage.h"
#include "persistence/Prefs.h"
#include "rules/ChallengeStrategy.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// A table of states drives one test: a step brings a freshly installed game to a state, the back
// key is pressed once, and the state a second later must match the expected one. A state is read
// from the active scene, the current dialog and the second-chance page, so it is checked the same
// way before and after the press. The check before the press matters because the waiting helpers
// give up silently when nothing opens.
class BackKey : public FlowTest {
 protected:
  // The surface size is read when the app is created, so it has to be set before the first Open.
  BackKey() { UseSmallSurface(); }

  // Looks only at direct children of the game screen. A page that is hidden or does not take
  // clicks yet counts as absent, so callers get one they can answer.
  ChallengeResurrectPage* Page() const {
    if (!MainController::instance) return nullptr;
    for (std::size_t i = 0; i < MainController::instance->ChildCount(); ++i) {
      auto* page = dynamic_cast<ChallengeResurrectPage*>(MainController::instance->Child(i));
      if (page && page->ActiveInHierarchy() && page->IsClickable()) return page;
    }
    return nullptr;
  }
  // A challenge level left to run out of time, up to the second-chance page.
  void TimeOut() {
    // Runs the whole time of the first challenge level, then gives the page up to 900 more frames,
    // 15 seconds at 60 a second. If it never comes, the loop just ends, and the caller's check of
    // Page() has to notice.
    app().StepSeconds(Corvane::Strategy::ChallengeStrategy::GetChallengeLevelTime(0));
    for (int frame = 0; frame < 900 && !Page(); ++frame) app().StepFrames(1);
    app().StepSeconds(0.5f);
  }
  void Show(DialogType type) {
    DialogController::instance()->ShowDialog(type, DialogShow::REPLACE_CURRENT);
    app().StepSeconds(0.5f);
  }
};

// Where a state is: the scene, the dialog on top (if any), the second-chance page, and on the
// game screen without either whether the board still takes moves.
struct Where {
  int scene;
  // Empty means that no dialog may be open, not that any will do.
  std::optional<DialogType> dialog;
  bool page = false;
};

TEST_F(BackKey, EveryScreenDialogAndPageLeadsOnFromTheBackKey) {
  struct Case {
    const char* name;
    std::function<void()> reach;
    Where before, after;
  };
  // Returns a step to run later, so a direct use needs a second pair of parentheses:
  // level("Classic")() opens the level at once.
  const auto level = [this](const char* mode) { return [this, mode] { OpenLevel(mode, 0, 0); }; };
  const auto home = [this] {
    Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  };
  const Case cases[] = {
      {"home", home, {kHomeScene, {}}, {kHomeScene, DialogType::QuitGame}},
      {"the quit question",
       [&] {
         home();
         Show(DialogType::QuitGame);
       },
       {kHomeScene, DialogType::QuitGame},
       {kHomeScene, {}}},
      {"world list",
       [this] { Open(kWorldScene, [] { Prefs::setCurrentMode("Classic"); }); },
       {kWorldScene, {}},
       {kHomeScene, {}}},
      {"level list",
       [this] { Open(kLevelScene, [] { Prefs::setCurrentMode("Classic"); }); },
       {kLevelScene, {}},
       {kWorldScene, {}}},
      {"game screen", level("Classic"), {kGameScene, {}}, {kGameScene, DialogType::Pause}},
      {"pause",
       [&] {
         level("Classic")();
         Show(DialogType::Pause);
       },
       {kGameScene, DialogType::Pause},
       {kGameScene, {}}},
      {"skip question",
       [&] {
         level("Classic")();
         // The game itself opens this question, unlike the dialogs put up through Show.
         MainController::instance->SkipLevel();
         app().StepSeconds(0.5f);
       },
       {kGameScene, DialogType::SkipLevel},
       {kGameScene, {}}},
      {"rate question",
       [&] {
         level("Classic")();
         Show(DialogType::RateGame);
       },
       {kGameScene, DialogType::RateGame},
       {kGameScene, {}}},
      {"win: the next level",
       [&] {
         level("Classic")();
         // The win leads on to level 1 of the same world, which is why the loop below adds two
         // Classic levels.
         WinOneSlide();
       },
       {kGameScene, DialogType::Win},
       {kGameScene, {}}},
      {"failed: again",
       [this] {
         OpenLevel("Moving", 0, 0);
         WaitForDialog(12);
       },
       {kGameScene, DialogType::Failed},
       {kGameScene, {}}},
      {"daily guide: the puzzle",
       [this] {
         OpenLevel("Daily", 0, 0);
         WaitForDialog(1);
       },
       {kGameScene, DialogType::Guide},
       {kGameScene, {}}},
      {"daily win: home",
       [this] {
         OpenLevel("Daily", 0, 0);
         WaitForDialog(1);
         // WaitForDialog stops at whatever dialog is current, so with the guide still open the
         // wait for the win would end at once.
         DialogController::instance()->CloseCurrentDialog();  // the daily guide, read
         app().StepSeconds(0.5f);
         WinOneSlide();
       },
       {kGameScene, DialogType::Win},
       {kHomeScene, {}}},
      {"second chance: the offer stays",
       [this] {
         OpenLevel("Challenge", 0, 0);
         TimeOut();
       },
       {kGameScene, {}, true},
       {kGameScene, {}, true}},
      {"challenge result: home",
       [this] {
         OpenLevel("Challenge", 0, 0);
         TimeOut();
         // A failure here leaves only this step; the check before the press then fails too, as no
         // result dialog is open.
         ASSERT_NE(Page(), nullptr);
         Page()->OnClickNo();
         WaitForDialog(3);
       },
       {kGameScene, DialogType::ChallengeResult},
       {kHomeScene, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the progress but keeps the content folder. Without it, a guide already seen or a
    // level already won in one case would carry over into the next.
    Reinstall();
    AddLevel(Mode::Classic, 0, 0, kOneSlide);
    AddLevel(Mode::Classic, 0, 1, kOneSlide);
    AddLevel(Mode::Moving, 0, 0, kRunOff);
    AddLevel(Mode::Daily, 0, 0, kOneSlide);
    AddLevel(Mode::Challenge, 0, 0, kSlideUp);
    AddLevel(Mode::Challenge, 0, 1, kSlideDown);
    c.reach();
    auto where = [&](const Where& w, const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(ActiveScene(), w.scene);
      Dialog* dialog = CurrentDialog();
      // A missing dialog becomes nullopt, so an unexpected dialog fails just as a wrong or absent
      // one does.
      ASSERT_EQ(dialog ? std::optional(dialog->dialogType()) : std::nullopt, w.dialog);
      ASSERT_EQ(Page() != nullptr, w.page);
      // With nothing over it, the game screen's board takes moves.
      if (w.scene == kGameScene && !w.dialog && !w.page) {
        ASSERT_NE(MainController::instance, nullptr);
        EXPECT_FALSE(MainController::instance->isComplete());
        EXPECT_FALSE(MainController::instance->isFailed());
        // A dialog that closed but left the game stopped would pass the checks above and fail
        // here.
        EXPECT_FALSE(MainController::IsStop());
      }
    };
    where(c.before, "before");
    app().Back();
    app().StepSeconds(1);
    where(c.after, "after the back key");
  }
}

}  // namespace
}  // namespace tarvex::testing
