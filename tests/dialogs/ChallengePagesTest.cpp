// The end of a challenge run: the resurrect page's countdown and gem offer, the result dialog
// with its scores and last offer, and the reward page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/flow/FlowFixture.h"
#include "dialogs/ChallengeResultDialog.h"
#include "dialogs/ChallengeResurrectButton.h"
#include "dialogs/ChallengeResurrectPage.h"
#include "dialogs/InlineItemMessage.h"
#include "dialogs/RewardAnimationPage.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/ChallengeStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/TimeStrategy.h"
#include "screens/DialogController.h"
#include "screens/OkDialog.h"
#include "screens/ScreensFixture.h"
#include "screens/Sound.h"
#include "screens/Toast.h"

namespace tarvex {
namespace {

using Corvane::Strategy::ChallengeStrategy;
using Corvane::Strategy::TimeStrategy;
using engine::Decimal;

// The whole text of the toast, compared as the only entry in `shown`, so a second toast or a
// changed wording fails the test.
constexpr const char* kNoGems = "You don't have enough gems";
// Banner, clock and message, OK button: each stage 0.25 s after the whole of the one before.
constexpr float kShown = 0.25f + 0.4f + 0.25f + 1.0f + 0.25f + 0.4f;
// Works out to 1.05 s for the whole exit, while `kShown` above adds up to 2.55 s for the entry.
// The tests step slightly less or more than these sums to land on either side of a boundary, so a
// change to the page's animation times has to be carried over here.
constexpr float kHidden = 3 * (0.1f + 0.25f);
constexpr const char* kPage = "ChallengeResurrectPage";
// Node paths from the page's root down, as `TapNode` looks them up; renaming a node on the page
// breaks them.
constexpr const char* kOk = "ChallengeResurrectPage/GroupContent/GroupButtonOk/ButtonOk";
constexpr const char* kNo = "ChallengeResurrectPage/GroupContent/GroupButtonNo/ButtonNo";

// Shared by the resurrect page, the inline picture, the result dialog and the reward page tests.
// It builds a scene with only a dialog controller, toasts and sound, and turns callbacks and
// toasts into counters and lists that the tests read.
class ChallengePages : public testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // A small surface: these tests step many seconds of frames and only read the tree.
    testing::TestApp::Options options;
    options.width = 108;
    options.height = 192;
    Start(-1, options);
    engine::Node& root = App().SceneRoot();
    dialogs = root.Create<DialogController>();
    // The shop slot gets a plain `OkDialog`, because these tests only ask whether a dialog of type
    // Shop is up, not what it contains.
    dialogs->SetBaseDialog(DialogType::Shop, [] { return std::make_unique<OkDialog>(); });
    dialogs->SetBaseDialog(DialogType::ChallengeResult,
                           [] { return std::make_unique<ChallengeResultDialog>(); });
    root.Create<Toast>();
    root.Create<Sound>();
    // Every toast text is kept in order, so a test can check both that the right notice came and,
    // with an empty list, that none did.
    toasts = Toast::onShown().Subscribe([this](const std::string& msg) { shown.push_back(msg); });
    app->StepFrames(1);
  }

  // Starts the entry animation and returns at once, so the caller has to step `kShown` before the
  // page takes a press. The node belongs to the scene root; the returned pointer is only for
  // looking at it.
  ChallengeResurrectPage* OpenPage() {
    auto* page = App().SceneRoot().Create<ChallengeResurrectPage>();
    // Both callbacks have the same shape, so their order matters: the first reports a close
    // without paying, the second a paid resurrect.
    page->Init([this] { ++closes; }, [this] { ++resurrects; });
    page->Show();
    return page;
  }
  // Counts the recorded sounds whose clip name is that of the countdown, leaving out other sounds
  // such as button clicks.
  int CountdownSounds() const {
    return static_cast<int>(std::count(audio.sounds.begin(), audio.sounds.end(),
                                       Sound::ClipName(Sound::Others::countdown)));
  }

  DialogController* dialogs = nullptr;
  engine::Subscription toasts;
  std::vector<std::string> shown;
  int closes = 0;
  int resurrects = 0;
};

// ---- resurrect page ----

TEST_F(ChallengePages, PageLeftAloneCountsDownFromTenAndThenCloses) {
  // Five gems are more than the price of three, so an unchanged balance at the end shows that
  // nothing was charged, not that nothing could be.
  CurrencyController::SetBalance(5);
  ChallengeResurrectPage* page = OpenPage();
  EXPECT_EQ(page->textCountDown()->String(), "10");
  EXPECT_EQ(page->textGemCount()->String(), "×3");
  EXPECT_TRUE(page->contentGem()->ActiveSelf());

  // Until the OK button has landed the page takes no press and the clock stands.
  app->StepSeconds(kShown - 0.15f);
  // At 2.40 s of the 2.55 s entry the button is still moving. `TapNode` returns true below
  // although the press has no effect, so the balance is what proves that it was ignored.
  EXPECT_FALSE(page->IsClickable());
  EXPECT_TRUE(app->TapNode(kOk));
  EXPECT_EQ(CurrencyController::GetBalance(), 5);
  // Now 2.60 s in: the page is clickable and the clock has run only 0.05 s, so it still shows 10.
  app->StepSeconds(0.2f);
  EXPECT_TRUE(page->IsClickable());
  EXPECT_EQ(page->countdown(), 10);

  // 9.55 s of the clock have gone, which is nine whole seconds, so 10 - 9 = 1 is showing. The next
  // 0.6 s bring it to 10.15 s, just past zero.
  app->StepSeconds(9.5f);
  EXPECT_EQ(page->textCountDown()->String(), "1");
  EXPECT_EQ(closes, 0);
  app->StepSeconds(0.6f);
  EXPECT_EQ(page->countdown(), 0);
  // One sound for each of the ten steps from 10 down to 0; an extra tick at the start or the end
  // would make it eleven.
  EXPECT_EQ(CountdownSounds(), 10);
  EXPECT_FALSE(page->IsClickable());
  // The outcome waits for the page to leave.
  EXPECT_EQ(closes, 0);
  app->StepSeconds(kHidden);
  EXPECT_EQ(closes, 1);
  // Longer than a whole countdown, so a clock that started again or a callback that fired twice
  // would show up here.
  app->StepSeconds(12);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(resurrects, 0);
  EXPECT_EQ(CurrencyController::GetBalance(), 5);
}

// The price itself is the boundary: a balance equal to it must be enough. Payment happens on the
// press, but the resurrect callback waits until the page has gone.
TEST_F(ChallengePages, PayingTheExactPriceResurrectsOnceAfterTheHide) {
  CurrencyController::SetBalance(ChallengeStrategy::resurrectGem);
  ChallengeResurrectPage* page = OpenPage();
  // Half a second between two ticks, so the press does not fall on the frame where the count
  // changes.
  app->StepSeconds(kShown + 2.5f);
  ASSERT_TRUE(app->TapNode(kOk));
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_FALSE(page->IsCountingDown());
  EXPECT_EQ(resurrects, 0);
  // A second press while it leaves pays nothing more and changes nothing.
  CurrencyController::SetBalance(3);
  // Called directly instead of tapped, so the page's own guard is tested and not just the hit
  // test. The balance was refilled first because a second charge could not show at zero.
  page->OnClickOk();
  EXPECT_EQ(CurrencyController::GetBalance(), 3);
  app->StepSeconds(kHidden + 0.1f);
  EXPECT_EQ(resurrects, 1);
  app->StepSeconds(12);
  EXPECT_EQ(resurrects, 1);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(shown.empty());
}

// Two gems are one short of the price. On this page the shortage leads to the shop, while the
// result dialog answers the same shortage with a toast.
TEST_F(ChallengePages, TooFewGemsOpensTheShopWhichHoldsTheClock) {
  CurrencyController::SetBalance(2);
  ChallengeResurrectPage* page = OpenPage();
  app->StepSeconds(kShown + 0.5f);
  ASSERT_TRUE(app->TapNode(kOk));
  app->StepFrames(1);
  EXPECT_EQ(CurrencyController::GetBalance(), 2);
  EXPECT_TRUE(shown.empty()) << "no notice: the shop answers";
  EXPECT_TRUE(dialogs->IsDialogShowing(DialogType::Shop));
  // Read after the shop has opened, so the comparison is against the held value whatever second
  // the press fell in.
  int before = page->countdown();
  app->StepSeconds(3);
  EXPECT_EQ(page->countdown(), before) << "the offer waits while the shop is open";
  dialogs->CloseCurrentDialog();
  // Half of the current second was left when the shop opened. 1.5 s cover the closing animation
  // and that half, but not the whole second after it, so exactly one tick is expected.
  app->StepSeconds(1.5f);
  EXPECT_EQ(page->countdown(), before - 1);
  app->StepSeconds(10 + kHidden);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(resurrects, 0);
}

// The balance would cover the price, so keeping all three gems shows that declining takes another
// path than paying.
TEST_F(ChallengePages, DeclineClosesWithoutPaying) {
  CurrencyController::SetBalance(3);
  OpenPage();
  app->StepSeconds(kShown + 0.2f);
  ASSERT_TRUE(app->TapNode(kNo));
  app->StepSeconds(kHidden + 0.1f);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(resurrects, 0);
  EXPECT_EQ(CurrencyController::GetBalance(), 3);
}

// The dialog is opened from outside the page here, so the hold cannot depend on the page's own
// buttons. After 3.5 s of the clock three ticks have passed: 10 - 3 = 7.
TEST_F(ChallengePages, DialogOverThePageHoldsTheCountdown) {
  ChallengeResurrectPage* page = OpenPage();
  app->StepSeconds(kShown + 3.5f);
  ASSERT_EQ(page->countdown(), 7);
  dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
  app->StepSeconds(3);
  EXPECT_EQ(page->countdown(), 7);
  EXPECT_EQ(closes, 0);

  dialogs->CloseCurrentDialog();
  // Just past the closing animation: the dialog no longer counts as showing, and only about 0.05 s
  // of the clock can have run since.
  app->StepSeconds(Dialog::kAnimationLength + 0.05f);
  ASSERT_FALSE(dialogs->IsDialogShowing());
  EXPECT_EQ(page->countdown(), 7);
  // Half of the interrupted second was still to run.
  app->StepSeconds(0.5f);
  EXPECT_EQ(page->countdown(), 6);
  // Six ticks remain from 6 to 0, followed by the exit; the callback is due only after both.
  app->StepSeconds(6 + kHidden);
  EXPECT_EQ(closes, 1);
}

// Covers the hold when the clock has not begun yet: the dialog comes up 0.5 s into the entry, not
// in the middle of a count.
TEST_F(ChallengePages, DialogOpenBeforeTheCountdownStartsHoldsItFromTheStart) {
  ChallengeResurrectPage* page = OpenPage();
  app->StepSeconds(0.5f);
  dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
  // 4.55 s after the page opened, 2.0 s beyond the normal start of the clock. Without the hold the
  // page would be at 8 by now.
  app->StepSeconds(kShown + 1.5f);
  EXPECT_EQ(page->countdown(), 10);
  dialogs->CloseCurrentDialog();
  // The extra 1.05 s after the close let one full second run and no more, giving 9.
  app->StepSeconds(Dialog::kAnimationLength + 1.05f);
  EXPECT_EQ(page->countdown(), 9);
}

// The message is checked as raw rich text. The bar with alpha 00 is invisible and only reserves
// room in the line for the item picture, which is placed over it.
TEST_F(ChallengePages, PageMessageNamesTheThresholdAndTheItem) {
  ChallengeResurrectPage* page = OpenPage();
  const std::string& text = page->textMessage()->String();
  // Before the rules start their threshold reads 0.
  EXPECT_NE(text.find("<color=#FF4D61>0</color>"), std::string::npos) << text;
  EXPECT_NE(text.find("<color=#FFFFFF00> | </color> <color=#C2E769>×1</color>"), std::string::npos)
      << text;
}

// ---- inline item picture ----

TEST_F(ChallengePages, ItemPictureMovesOverThePlaceholderOneFrameLater) {
  // The picture is a child of the text node, so its local position is measured in the text's own
  // coordinates, with the origin in the middle.
  auto* text = App().SceneRoot().Create<engine::Text>("Line");
  text->SetSize({800, 200});
  auto* item = text->Create<InlineItemMessage>();
  // Far from any place inside the 800 by 200 text, so staying put and moving can be told apart.
  const engine::Vec2 start{-500, -500};
  item->SetLocalPosition(start);
  // `{1}` becomes the invisible bar plus the item count and `{0}` the coloured 300. Without the
  // colour tags the line reads "Win |  ×1 for 300", the string measured further down.
  item->SetMessage("Win{1} for {0}", "300", 1, {"#217C00", "#217C00"});
  EXPECT_EQ(item->LocalPosition(), start);
  app->StepFrames(2);

  engine::Graphics& g = App().GetGraphics();
  auto centre = InlineItemMessage::PlaceholderCentre(*text, g);
  ASSERT_TRUE(centre.has_value());
  EXPECT_EQ(item->LocalPosition(), *centre);
  // The bar sits right after "Win" on a centred line: left of the middle, on the middle line.
  engine::TextStyle style = text->Style();
  // The text may be drawn smaller than its style asks for in order to fit, so the widths have to
  // be measured at the size really used.
  style.size = text->FontSizeUsed(g);
  const float line = g.MeasureText("Win |  ×1 for 300", style).x;
  const float before = g.MeasureText("Win ", style).x;
  // A centred line starts at minus half its width. Adding the width of "Win " gives the bar's left
  // edge and adding that of "Win |" its right edge, and the centre has to lie between the two.
  EXPECT_GT(centre->x, -line / 2 + before);
  EXPECT_LT(centre->x, -line / 2 + g.MeasureText("Win |", style).x);
  EXPECT_NEAR(centre->y, 0, 0.5f);
  // The picture shrinks by the same ratio as the font: text drawn at half its styled size would
  // give a scale of 0.5.
  EXPECT_FLOAT_EQ(item->LocalScale().x, text->FontSizeUsed(g) / text->Style().size);
}

// The first half puts the bar on the second of two lines, where a negative y means below the
// middle. The second half has no bar at all, and the lookup returns an empty optional.
TEST_F(ChallengePages, PlaceholderOnALowerLineOrMissing) {
  auto* text = App().SceneRoot().Create<engine::Text>("Line");
  text->SetSize({800, 300});
  engine::Graphics& g = App().GetGraphics();

  text->SetString("first line\n<color=#FFFFFF00> | </color>second");
  auto second = InlineItemMessage::PlaceholderCentre(*text, g);
  ASSERT_TRUE(second.has_value());
  EXPECT_LT(second->y, 0);

  // A translation that lost the placeholder leaves the picture where it was.
  auto* item = text->Create<InlineItemMessage>();
  item->SetLocalPosition({12, 34});
  item->SetMessage("Win {0} points", "300", 1, {"#217C00", "#217C00"});
  app->StepFrames(2);
  EXPECT_FALSE(InlineItemMessage::PlaceholderCentre(*text, g).has_value());
  EXPECT_EQ(item->LocalPosition(), (engine::Vec2{12, 34}));
}

// ---- result dialog ----

class ChallengeResult : public ChallengePages {
 protected:
  // Order matters: the base builds the app and its dialogs, then the rules and the clock are set,
  // so that every test starts on `day1` with known scores.
  void SetUp() override {
    ChallengePages::SetUp();
    adHook = [this](DialogType type) { adRequests.push_back(type); };
    Dialog::SetAdRequestHook(adHook);
    // The rules without their level pool: only the scores matter here.
    std::filesystem::path empty = app->DataDir() / "no-content";
    std::filesystem::create_directories(empty);
    engine::Resources::SetContentRoot(empty);
    ChallengeStrategy::Initialize();
    // Put back straight after `Initialize`, so that only the rules see the empty folder and the
    // dialogs opened later find the real content.
    engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
    TimeStrategy::Initialize(day1);
    TimeStrategy::UpdateTime(day1);
  }
  // Steps past the opening animation before returning. The cast gives null when another dialog or
  // none is current, which is why the callers assert on the result.
  ChallengeResultDialog* Open() {
    dialogs->ShowDialog(DialogType::ChallengeResult, DialogShow::REPLACE_CURRENT);
    app->StepSeconds(0.5f);
    return dynamic_cast<ChallengeResultDialog*>(dialogs->current());
  }
  // Taps the button's place on the surface, so the press takes the same route through input as a
  // player's.
  void TapResurrect(ChallengeResultDialog& dialog) {
    app->Tap(dialog.resurrectButton()->WorldPosition());
  }

  // The two times are only 22.5 hours apart but lie on different dates, so the daily best has to
  // follow the calendar day and not a span of 24 hours.
  const engine::DateTime day1{2025, 3, 17, 9, 30, 0, 0, 60};
  const engine::DateTime day2{2025, 3, 18, 8, 0, 0, 0, 60};
  Dialog::AdRequestHook adHook;
  std::vector<DialogType> adRequests;
};

TEST_F(ChallengeResult, ShowsTheFourScoresOfTheRules) {
  ChallengeStrategy::UpdateScore(Decimal(420));
  TimeStrategy::UpdateTime(day2);
  ChallengeStrategy::UpdateScore(*Decimal::Parse("250.04"));
  ChallengeStrategy::UpdateScore(Decimal(120));

  ChallengeResultDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dialogType(), DialogType::ChallengeResult);
  EXPECT_EQ(adRequests, std::vector<DialogType>{DialogType::ChallengeResult});
  EXPECT_EQ(dialog->textScore()->String(), "120");
  // 250.04 is shown with one decimal as "250.0", while the whole numbers around it have none.
  EXPECT_EQ(dialog->textTodayBestScore()->String(), "250.0");
  EXPECT_EQ(dialog->textBestScore()->String(), "420");
  const std::string& reward = dialog->textReward()->String();
  EXPECT_NE(reward.find("<color=#217C00>300</color>"), std::string::npos) << reward;
  EXPECT_NE(reward.find("<color=#FFFFFF00> | </color> <color=#217C00>×1</color>"),
            std::string::npos)
      << reward;
  EXPECT_EQ(dialog->resurrectButton()->textGem()->String(), "×3");
}

// The dialog's offer at the exact price: the gems go on the tap, and the dialog then leaves the
// stack altogether instead of staying hidden in it.
TEST_F(ChallengeResult, ExactGemPriceResurrectsAndCloses) {
  CurrencyController::SetBalance(ChallengeStrategy::resurrectGem);
  ChallengeResultDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  TapResurrect(*dialog);
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  app->StepSeconds(0.5f);
  EXPECT_FALSE(dialogs->IsDialogShowing());
  EXPECT_EQ(dialogs->StackSize(), 0u);
  EXPECT_TRUE(shown.empty());
}

// One gem short of the price. The dialog stays the current one, so the player can still choose
// something else.
TEST_F(ChallengeResult, TooFewGemsShowsTheToastAndStays) {
  CurrencyController::SetBalance(ChallengeStrategy::resurrectGem - 1);
  ChallengeResultDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  TapResurrect(*dialog);
  app->StepSeconds(0.5f);
  EXPECT_EQ(shown, std::vector<std::string>{kNoGems});
  EXPECT_EQ(CurrencyController::GetBalance(), ChallengeStrategy::resurrectGem - 1);
  EXPECT_EQ(dialogs->current(), dialog);
  EXPECT_TRUE(dialog->IsShowing());
}

// The button works without the dialog around it. From 4 gems the first click pays 3 and runs the
// action; the 1 gem left cannot pay for the second, so the action does not run again.
TEST_F(ChallengeResult, ButtonRunsTheActionItIsGiven) {
  CurrencyController::SetBalance(4);
  auto* button = App().SceneRoot().Create<ChallengeResurrectButton>();
  int runs = 0;
  button->SetResurrectAction([&] { ++runs; });
  button->OnClick();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(CurrencyController::GetBalance(), 1);
  button->OnClick();
  EXPECT_EQ(runs, 1);
}

// The dialog's offer on the real game screen: a run lost in its first level, the page declined.
// Runs never start on boards smaller than 4 by 4.
const std::vector<std::string> kRunOff4 = {
    ".   .   .   NLR",
    "SR  .   .   GL",
    ".   .   .   .",
    ".   .   .   .",
};

// Unlike the tests above, this one plays in the real scenes, so the offer meets the actual game
// controller and board.
class ChallengeResultOnGameScreen : public testing::FlowTest {
 protected:
  void SetUp() override {
    // The pool is mostly absent here, and each missing level says so.
    engine::Log::SetQuiet(true);
  }
  void TearDown() override {
    // The app is closed while the log is still quiet, so messages during shutdown are silenced as
    // well.
    Close();
    engine::Log::SetQuiet(false);
  }
};

TEST_F(ChallengeResultOnGameScreen, PayingOnTheDialogReplaysTheFailedLevel) {
  AddLevel(Level::LevelMode::Challenge, 0, 0, kRunOff4);
  AddLevel(Level::LevelMode::Challenge, 0, 1, kRunOff4);
  // The callback sets the balance to exactly one price, so a single payment leaves 0.
  OpenLevel("Challenge", 0, 0,
            [] { CurrencyController::SetBalance(ChallengeStrategy::resurrectGem); });
  ASSERT_EQ(ActiveScene(), kGameScene);
  // The level's time runs out; the wait is sped up, since nothing is drawn that matters.
  app().App().SetTimeScale(5);
  // Bounded at 600 frames so that a level which never fails ends the test instead of hanging it.
  // The controller is checked on each pass because it may go away; the asserts below tell the two
  // outcomes apart.
  for (int frame = 0;
       frame < 600 && MainController::instance && !MainController::instance->isFailed(); ++frame)
    app().StepFrames(1);
  // Back to normal speed before the asserts, since the waits below are given in real seconds.
  app().App().SetTimeScale(1);
  ASSERT_NE(MainController::instance, nullptr);
  ASSERT_TRUE(MainController::instance->isFailed());
  app().StepSeconds(MainController::kDialogDelay + 0.1f);
  ChallengeResurrectPage* page = nullptr;
  // The page is found by its type among the controller's children, and the loop stops at the first
  // match.
  for (std::size_t i = 0; i < MainController::instance->ChildCount() && !page; ++i)
    page = dynamic_cast<ChallengeResurrectPage*>(MainController::instance->Child(i));
  ASSERT_NE(page, nullptr);
  page->OnClickNo();
  WaitForDialog(3);
  auto* dialog = dynamic_cast<ChallengeResultDialog*>(CurrentDialog());
  ASSERT_NE(dialog, nullptr);
  app().StepSeconds(0.5f);

  app().Tap(dialog->resurrectButton()->WorldPosition());
  app().StepSeconds(0.5f);
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_FALSE(MainController::IsStop());
  // The failure had put its own id into the set that holds the ball. Were it still there after the
  // dialog closed, the replayed level would start with a ball that does not move.
  EXPECT_EQ(board()->ballPauseSet().count(MainController::challengeFailedPauseId), 0u);
}

// ---- reward page ----

class RewardPage : public ChallengePages {
 protected:
  // The pair holds gems first and items second, as the text checks below show. `hides` counts how
  // often the page reports that it has gone.
  RewardAnimationPage* OpenReward(std::pair<int, int> count) {
    auto* page = App().SceneRoot().Create<RewardAnimationPage>();
    page->Init(count, [this] { ++hides; });
    page->Show();
    return page;
  }
  int hides = 0;
};

// A reward of zero hides its group. One group alone keeps its full size and stands at x 0, while
// two together shrink to 0.8.
TEST_F(RewardPage, RewardsShownAndTheirScale) {
  struct Case {
    std::pair<int, int> count;
    bool gem, item;
    float scale;
  };
  const Case cases[] = {
      {{0, 2}, false, true, 1.0f},
      {{50, 0}, true, false, 1.0f},
      {{50, 1}, true, true, 0.8f},
  };
  for (const Case& c : cases) {
    RewardAnimationPage* page = OpenReward(c.count);
    SCOPED_TRACE(::testing::PrintToString(c.count));
    EXPECT_EQ(page->groupRewardGem()->ActiveSelf(), c.gem);
    EXPECT_EQ(page->groupRewardItem()->ActiveSelf(), c.item);
    EXPECT_FLOAT_EQ(page->rewardScale()->LocalScale().x, c.scale);
    EXPECT_EQ(page->textItemCount()->String(), "×" + std::to_string(c.count.second));
    EXPECT_EQ(page->textGemCount()->String(), "×" + std::to_string(c.count.first));
    if (!c.gem || !c.item) {
      engine::Node* alone = c.gem ? page->groupRewardGem() : page->groupRewardItem();
      EXPECT_EQ(alone->LocalPosition().x, 0);
    }
    // Each page goes before the next one opens, with a frame for the removal, so that two pages
    // never overlap in the tree.
    page->Destroy();
    app->StepFrames(1);
  }
}

// Hiding may be asked for by the button and by code, before, during and after the exit, yet the
// callback has to come once.
TEST_F(RewardPage, ClickableAfterTheButtonLandsAndHidesOnce) {
  RewardAnimationPage* page = OpenReward({0, 1});
  const std::string button = "RewardAnimationPage/GroupContent/GroupButton/Button";
  app->StepSeconds(kShown - 0.15f);
  EXPECT_FALSE(page->IsClickable());
  ASSERT_TRUE(app->TapNode(button));
  // Longer than the whole exit. Had the early tap been stored or accepted, the callback would have
  // come by now.
  app->StepSeconds(kHidden + 0.2f);
  EXPECT_EQ(hides, 0);

  EXPECT_TRUE(page->IsClickable());
  ASSERT_TRUE(app->TapNode(button));
  EXPECT_FALSE(page->IsClickable());
  EXPECT_EQ(hides, 0);
  // One repeat comes while the page is leaving and another after it has left; neither may start a
  // second exit.
  page->Hide();
  app->StepSeconds(kHidden + 0.1f);
  EXPECT_EQ(hides, 1);
  page->Hide();
  app->StepSeconds(2);
  EXPECT_EQ(hides, 1);
}

// One turn in 16 s is 22.5 degrees per second, so 4 s give 90 degrees.
TEST_F(RewardPage, GlowsTurnAnticlockwiseOncePerSixteenSeconds) {
  RewardAnimationPage* page = OpenReward({50, 1});
  // Without this check an empty list would let the loops below pass without testing a single glow.
  ASSERT_FALSE(page->imageLights().empty());
  app->StepSeconds(4);
  for (engine::Image* light : page->imageLights())
    EXPECT_NEAR(std::fmod(light->LocalRotation(), 360.0f), 90, 1);
  // A full turn later the angle is the same modulo 360, which shows that the rotation goes on at
  // the same speed and does not stop after one round.
  app->StepSeconds(16);
  for (engine::Image* light : page->imageLights())
    EXPECT_NEAR(std::fmod(light->LocalRotation(), 360.0f), 90, 1);
}

}  // namespace
}  // namespace tarvex
