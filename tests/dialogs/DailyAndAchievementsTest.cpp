// The daily calendar, the daily reward and the achievements as a player meets them: the home
// buttons, the dialogs and the screen, on a fixed calendar day.
#include <gtest/gtest.h>

#include <string>

#include "app/flow/FlowFixture.h"
#include "dialogs/DailyChallengeDialog.h"
#include "dialogs/DailyChallengeRewardItem.h"
#include "dialogs/DailyItem.h"
#include "dialogs/DailyRewardDialog.h"
#include "dialogs/GemRewardTarget.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/AchievementStrategy.h"
#include "screens/AchievementButton.h"
#include "screens/AchievementController.h"
#include "screens/AchievementItem.h"
#include "screens/BadgeNumber.h"
#include "screens/DailyChallengeButton.h"
#include "services/ads/AdPlaceholder.h"
#include "services/ads/AdmobController.h"
#include "services/ads/LocalAdNetwork.h"

namespace tarvex::testing {
namespace {

using Corvane::Strategy::AchievementStrategy;
using Corvane::Strategy::DailyChallengeDayInfo;
using Corvane::Strategy::DailyChallengeInfo;
using Corvane::Strategy::DailyChallengeMonthInfo;
using Corvane::Strategy::DailyChallengeStrategy;
using Corvane::Strategy::RewardInfo;
using Corvane::Strategy::TimeStrategy;
using Mode = Level::LevelMode;
using GiftState = RewardInfo::RewardCollectState;

// The scene's index, as `ActiveScene()` reports it after the achievement button is tapped.
constexpr int kAchievementScene = 10;

// Runs the real home and game scenes on a clock the tests own. A test changes the day by assigning
// `now_`, and restarts the app with `Close` followed by `OpenHome`.
class MetaFeatures : public FlowTest {
 protected:
  MetaFeatures() {
    UseSmallSurface();
    // The clock is read through `this` on each call, so a later change to `now_` takes effect
    // without installing the provider again.
    engine::DateTime::SetNowProvider([this] { return now_; });
    engine::Log::SetQuiet(true);
  }
  ~MetaFeatures() override {
    // Close comes first: the provider refers to this object, and the running app may still ask for
    // the time until it is down. Only then is the provider taken away.
    Close();
    engine::DateTime::SetNowProvider({});
    engine::Log::SetQuiet(false);
  }

  // Home for a player who has been there before, with `unlocked` classic levels open; unless
  // `firstOffer`, the first daily reward is behind them.
  void OpenHome(int unlocked, const std::function<void()>& prepare = {}, bool firstOffer = false) {
    // The preparation runs before home is built, so the scene already reads the stored values when
    // it starts. `prepare` comes last and can therefore overwrite the defaults set before it.
    Open(kHomeScene, [&] {
      CUtils::SetNumofEnterScene(HomeController::kSceneName, 1);
      Prefs::SetUnlockedLevel("Classic", 0, unlocked);
      // With a count of 1 the first offer is treated as already shown, which keeps the daily
      // reward from opening over the dialogs other tests want to reach.
      if (!firstOffer) DataManager::SaveShowDailyRewardCount(1);
      if (prepare) prepare();
    });
    app().StepSeconds(0.5f);
  }
  // The assert leaves only this helper, not the calling test, so a null node is reported as a
  // failure while the test goes on. The two frames let the press be handled before the caller
  // looks.
  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    app().Tap(node->WorldPosition());
    app().StepFrames(2);
  }
  template <typename T>
  T* Shown() const {
    // Gives null both when no dialog is open and when another kind is, so the tests use it for "is
    // open" and "is not open" alike.
    return dynamic_cast<T*>(CurrentDialog());
  }
  // Goes through the home button as a player would, and so also checks that the button is visible.
  DailyChallengeDialog* OpenCalendar() {
    auto* button = dynamic_cast<DailyChallengeButton*>(app().Find("HomeController/Page/DailyChallengeButton"));
    // An EXPECT with an early return, because GoogleTest's fatal ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(button && button->ActiveInHierarchy());
    if (!button) return nullptr;
    Tap(button->button());
    app().StepSeconds(0.5f);
    return Shown<DailyChallengeDialog>();
  }
  // A stored calendar for this month in which `done` days before today were completed and the
  // two-day gift waits.
  void StoreMonth(std::initializer_list<int> done) {
    // Has to run from the `prepare` callback of `OpenHome`, since the calendar is only written to
    // storage here and home has to find it there when it starts.
    DailyChallengeInfo info;
    DailyChallengeMonthInfo month;
    month.time = now_;
    month.dayInfos.resize(31);
    // Days count from 1 and the vector from 0, so day 3 goes to index 2. Each listed day counts as
    // done with three stars.
    for (int day : done) month.dayInfos[day - 1] = DailyChallengeDayInfo{day, true, 3, std::nullopt};
    month.dayInfos[now_.Day() - 1] = DailyChallengeDayInfo{7, false, -1, std::nullopt};
    // The keys are the numbers of completed days needed for each gift. Only the first can be
    // collected, which fits two finished days; the other two and the whole month's gift are still
    // to be earned.
    month.rewardInfos = {{2, {5, GiftState::CanCollect}},
                         {10, {25, GiftState::NeedCollect}},
                         {20, {35, GiftState::NeedCollect}}};
    month.allCompleteReward = {50, GiftState::NeedCollect};
    info.monthInfo = month;
    DataManager::SaveDailyChallengeInfo(info);
  }

  // Not constant on purpose: the daily reward test moves it on by a day while the app is running.
  engine::DateTime now_{2026, 3, 17, 10, 0, 0, 0, 60};  // March 2026 begins on a Sunday
};

// The cell count is the empty cells before the first day plus the days, rounded up to whole weeks.
// 31 days from weekday 6 make 37 and so 42 cells, 30 from weekday 5 make exactly 35, and 29 from
// weekday 3 make 32, rounded up to 35.
TEST(CalendarCells, WholeWeeksFromSunday) {
  struct Case {
    int days, weekday, cells;
  } cases[] = {
      {28, 0, 28},  // February 2026: four weeks exactly
      {31, 6, 42},  // a long month from a Saturday: six weeks
      {31, 0, 35},
      {30, 5, 35},
      {29, 3, 35},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyChallengeDialog::CellCount(c.days, c.weekday), c.cells)
        << c.days << " days from weekday " << c.weekday;
  }
}

// A daily level won with all three stars by sliding the tile at (3, 1) up.
const std::vector<std::string> kThreeStars = {
    ".   .    .    .    .", ".   .    .    .    .", "SR  NLR* NLR* .    GL",
    ".   .    .    NLR* .", ".   .    .    .    .",
};

// Follows one daily puzzle all the way: the button appears, the calendar opens, the level is won,
// and both show the result after the return home.
TEST_F(MetaFeatures, TheCalendarButtonComesWithTheTenthLevelAndTodaysPuzzleMarksItsDay) {
  AddLevel(Mode::Daily, 0, 0, kThreeStars);
  // Nine levels is one short, so the button exists in the tree but is switched off.
  OpenHome(9);
  auto* button = dynamic_cast<DailyChallengeButton*>(app().Find("HomeController/Page/DailyChallengeButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveSelf());
  // Two steps: the stored count is raised first, then the announcement makes the button already on
  // screen update without a reload.
  Prefs::SetUnlockedLevel("Classic", 0, 10);
  Config::UnlockLevel(Mode::Classic, 10);  // as the game screen announces it
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_EQ(button->text()->String(), "17");
  EXPECT_TRUE(button->badgeNumber()->imageMark()->ActiveSelf()) << "today's puzzle waits";

  DailyChallengeDialog* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->textMonth()->String(), "March");
  EXPECT_EQ(calendar->textYear()->String(), "2026");
  // March 2026 has 31 days and starts on a Sunday: 0 + 31 rounds up to 35.
  EXPECT_EQ(calendar->cellCount(), 35);
  ASSERT_EQ(calendar->dayItems().size(), 31u);
  // Index 16 is the 17th, today on the fixed clock; the one after it is still to come and the one
  // before it has passed.
  EXPECT_EQ(calendar->dayItems()[16]->state(), DailyItem::DayState::Now);
  EXPECT_EQ(calendar->dayItems()[17]->state(), DailyItem::DayState::Future);
  EXPECT_EQ(calendar->progressText()->String(), "0/31");
  // Three gifts for numbers of days plus the one for the whole month, which comes last.
  ASSERT_EQ(calendar->dailyRewardItems().size(), 4u);
  EXPECT_NEAR(calendar->dailyRewardItems()[3]->LocalPosition().x, DailyChallengeDialog::kProgressWidth, 0.01f)
      << "the whole month's gift stands at the bar's end";

  Tap(calendar->buttonPlay());
  app().StepSeconds(1);
  EXPECT_EQ(ActiveScene(), kGameScene);
  ASSERT_NE(board(), nullptr);
  EXPECT_EQ(board()->targetMove(), 2) << "1.2 times one move, rounded up";
  // The first daily puzzle explains its move limit; the player reads it and closes it.
  ASSERT_TRUE(DialogController::instance()->IsDialogShowing(DialogType::Guide));
  DialogController::instance()->CloseCurrentDialog();
  app().StepSeconds(0.5f);
  SlideTile(3, 1, 0, 1);
  WaitForDialog(8);
  // The stars are recorded under the day of the puzzle, and this is the value the calendar reads
  // after the return.
  EXPECT_EQ(DailyChallengeStrategy::GetDayLevelScore(TimeStrategy::Time()), 3);

  // Home again: the day has its star, and the button its finished look without a wiggle.
  CUtils::LoadScene(kHomeScene, false);
  app().StepSeconds(1);
  // Looked up again because loading the scene builds home anew; the pointers from before the game
  // are not to be used any more.
  button = dynamic_cast<DailyChallengeButton*>(app().Find("HomeController/Page/DailyChallengeButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsWiggling());
  EXPECT_FALSE(button->badgeNumber()->imageMark()->ActiveSelf());
  calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->dayItems()[16]->IsCollected());
  EXPECT_FALSE(calendar->dayItems()[15]->IsCollected());
  EXPECT_EQ(calendar->progressText()->String(), "1/31");
}

// The gift is paid on the tap and the flying gems only animate the display. That order is what
// keeps the amount right however the dialog ends.
TEST_F(MetaFeatures, AGiftPaysOnceWhateverHappensToTheDialog) {
  // Two finished days, the 3rd and the 9th, meet the first gift's threshold of 2 but not the
  // second's of 10.
  OpenHome(12, [&] { StoreMonth({3, 9}); });
  auto* button = dynamic_cast<DailyChallengeButton*>(app().Find("HomeController/Page/DailyChallengeButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->imageLight()->ActiveSelf()) << "a gift waits";
  DailyChallengeDialog* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  const int before = CurrencyController::GetBalance();
  DailyChallengeRewardItem* first = calendar->dailyRewardItems()[0];
  EXPECT_FALSE(calendar->dailyRewardItems()[1]->IsClickable()) << "not yet earned";
  ASSERT_TRUE(first->IsClickable());

  Tap(first->button());
  EXPECT_EQ(CurrencyController::GetBalance(), before + 5) << "paid at once";
  EXPECT_TRUE(calendar->IsCollecting());
  EXPECT_FALSE(button->imageLight()->ActiveSelf()) << "the home button hears of it";
  // A second tap and the Back key both arrive while the gems are on their way; the gift must not
  // pay again and the dialog must not close.
  Tap(first->button());
  app().Back();
  app().StepFrames(2);
  EXPECT_EQ(Shown<DailyChallengeDialog>(), calendar) << "Back waits for the gems";
  EXPECT_EQ(CurrencyController::GetBalance(), before + 5);

  // The gems count the display up by one fifth each; then the dialog is the player's again.
  app().StepSeconds(2.2f);
  // The balance already holds the five gems while the shown number still stands at the old value,
  // because it only moves as gems arrive.
  EXPECT_EQ(calendar->gemRewardTarget()->GemCount(), before);
  app().StepSeconds(5);
  EXPECT_FALSE(calendar->IsCollecting());
  // Five gems in five flights add 1 each, so the display ends equal to the balance.
  EXPECT_EQ(calendar->gemRewardTarget()->GemCount(), before + 5);
  EXPECT_TRUE(first->imageMark()->ActiveSelf());

  // Reopened, and after a restart: collected for good.
  app().Back();
  app().StepSeconds(0.5f);
  ASSERT_EQ(CurrentDialog(), nullptr);
  calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_FALSE(calendar->dailyRewardItems()[0]->IsClickable());
  Close();
  // No `prepare` this time, so the calendar comes from what the earlier run stored. Calling
  // `StoreMonth` again would make the gift collectable once more and hide a lost save.
  OpenHome(12);
  calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_FALSE(calendar->dailyRewardItems()[0]->IsClickable());
  EXPECT_EQ(CurrencyController::GetBalance(), before + 5);
  EXPECT_EQ(DailyChallengeStrategy::GetRewardInfos(now_).at(2).collectState, GiftState::Collected);
}

// The dialog is destroyed during the animation. Since payment came first, the gift is neither lost
// with the dialog nor offered again.
TEST_F(MetaFeatures, LeavingTheScreenMidFlightKeepsTheGiftPaidOnce) {
  OpenHome(12, [&] { StoreMonth({3, 9}); });
  DailyChallengeDialog* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  const int before = CurrencyController::GetBalance();
  Tap(calendar->dailyRewardItems()[0]->button());
  // Between the two moments checked in the test before: the display had not moved after about 2.2
  // s and was finished 5 s later.
  app().StepSeconds(3);
  CUtils::LoadScene(kHomeScene, false);  // the screen goes while the gems fly
  app().StepSeconds(1);
  EXPECT_EQ(CurrencyController::GetBalance(), before + 5);
  calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_FALSE(calendar->dailyRewardItems()[0]->IsClickable());
}

// A day finished with one star still has something to win, so the button invites the player by
// moving instead of showing a badge.
TEST_F(MetaFeatures, TodaysPuzzleBelowThreeStarsMakesTheButtonWiggle) {
  OpenHome(12, [&] {
    StoreMonth({3, 9});
    // Needs `StoreMonth` to have run just before, because the loaded value is dereferenced without
    // a check. Only today's entry is replaced; the rest of the month stays as stored.
    DailyChallengeInfo info = *DataManager::LoadDailyChallengeInfo<DailyChallengeInfo>();
    info.monthInfo->dayInfos[now_.Day() - 1] = DailyChallengeDayInfo{7, true, 1, std::nullopt};
    DataManager::SaveDailyChallengeInfo(info);
  });
  auto* button = dynamic_cast<DailyChallengeButton*>(app().Find("HomeController/Page/DailyChallengeButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsWiggling());
  EXPECT_FALSE(button->badgeNumber()->ActiveSelf());
  // Six seconds after home started (about one has passed) it turns, and comes back to rest.
  app().StepSeconds(5.15f);
  EXPECT_NE(button->button()->LocalRotation(), 0.0f);
  app().StepSeconds(0.5f);
  // Exactly zero and not merely near it: the movement has to end at rest, or small leftovers would
  // add up with each round.
  EXPECT_EQ(button->button()->LocalRotation(), 0.0f);
}

// The stored text breaks off in the middle of a list and cannot be parsed. It is kept under a key
// with the prefix "corrupt." and the calendar starts from zero days instead of failing to open.
TEST_F(MetaFeatures, ADamagedCalendarIsKeptAsideAndTheCalendarOpensAfresh) {
  OpenHome(12, [] { engine::PrefsStore::Default().SetString("daily_challenge_info", "{\"monthInfo\":[1,"); });
  EXPECT_TRUE(engine::PrefsStore::Default().HasKey("corrupt.daily_challenge_info"));
  DailyChallengeDialog* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->progressText()->String(), "0/31");
  EXPECT_TRUE(calendar->buttonPlay()->ActiveSelf());
}

// Walks through one offer from choosing a gift to collecting it, then checks that the same day
// brings no second one and the next day does.
TEST_F(MetaFeatures, TheDailyRewardOpensOnceADayAndPaysOnce) {
  OpenHome(5, {}, true);
  auto* reward = Shown<DailyRewardDialog>();
  ASSERT_NE(reward, nullptr) << "five levels unlocked earn the first offer";
  EXPECT_EQ(reward->rewardType(), DailyRewardDialog::RewardType::HintItem2);
  EXPECT_EQ(reward->textCount()->String(), "×2");
  const int items = CurrencyController::ItemCount(CurrencyController::Item::Hint);

  // The first choice starts the opening, and the tap on another gift after it is ignored.
  Tap(reward->buttonGifts()[2]);
  Tap(reward->buttonGifts()[0]);  // one choice only
  app().StepSeconds(0.6f);
  EXPECT_FALSE(reward->IsOpened());
  // Collect is pressed before the gift is open, about 0.6 s in, and must pay nothing; after
  // another 1.5 s it is open and the button works.
  Tap(reward->buttonCollect());
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items) << "not open yet";
  app().StepSeconds(1.5f);
  ASSERT_TRUE(reward->IsOpened());
  Tap(reward->buttonCollect());
  Tap(reward->buttonCollect());
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items + 2);
  // A further second catches a payment that would come late, for example at the end of an
  // animation.
  app().StepSeconds(1);
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items + 2);

  // The same day, again and after a restart: no second offer.
  CUtils::LoadScene(kHomeScene, false);
  app().StepSeconds(1);
  EXPECT_EQ(Shown<DailyRewardDialog>(), nullptr);
  Close();
  OpenHome(5);
  EXPECT_EQ(Shown<DailyRewardDialog>(), nullptr);
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items + 2);

  // The next day brings the next one.
  now_ = now_.AddDays(1);
  CUtils::LoadScene(kHomeScene, false);
  app().StepSeconds(1);
  EXPECT_NE(Shown<DailyRewardDialog>(), nullptr);
}

// Both ways of leaving the video lead to one payment: four hints when it was watched to its end,
// or the plain two when it was closed early.
TEST_F(MetaFeatures, AVideoWatchedToTheEndDoublesTheDailyRewardAndOneClosedEarlyLeavesCollect) {
  struct Case {
    const char* name;
    float watch;  // seconds of the two-second video before the close tap; 0 to its end
    int items;
  };
  for (const Case& c : {Case{"watched", 0, 4}, Case{"closed early", 1, 2}}) {
    SCOPED_TRACE(c.name);
    // Each round needs the first offer of a new player, so what the round before stored has to go.
    Reinstall();
    // An ad is always found, is ready after 0.5 s and runs for 2 s; the waits below are built on
    // these numbers.
    UseAds("fill=1,delay=0.5,video=2");
    OpenHome(5, {}, true);
    auto* reward = Shown<DailyRewardDialog>();
    ASSERT_NE(reward, nullptr);
    const int items = CurrencyController::ItemCount(CurrencyController::Item::Hint);
    Tap(reward->buttonGifts()[1]);
    app().StepSeconds(2.1f);
    ASSERT_TRUE(reward->IsOpened());
    ASSERT_TRUE(reward->buttonDouble()->ActiveSelf()) << "a video is ready";
    Tap(reward->buttonDouble());
    // The cast is valid because `UseAds` put the local network in place before home opened.
    auto& network = static_cast<LocalAdNetwork&>(AdmobController::instance()->client());
    ASSERT_NE(network.Showing(), nullptr);
    // Closed after 1 of 2 seconds, the video gives nothing by itself. The dialog is still open and
    // its Collect button pays the plain amount.
    if (c.watch > 0) {
      app().StepSeconds(c.watch);
      network.Showing()->CloseAd();
      app().StepSeconds(0.5f);
      Tap(reward->buttonCollect());
    } else {
      // The video's length, its end card and a margin. The doubled reward comes without a tap on
      // Collect.
      app().StepSeconds(2 + AdPlaceholder::kEndCardSeconds + 0.5f);
    }
    app().StepSeconds(0.5f);
    EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items + c.items);
    EXPECT_EQ(Shown<DailyRewardDialog>(), nullptr);
    // Ends the app so that the next round can begin with its own storage and ads.
    Close();
  }
}

// The app closes half a second after the choice, before the gift is open. Nothing has been paid by
// then, and the restart neither pays it later nor offers it again that day.
TEST_F(MetaFeatures, ARestartInTheMiddleOfTheDailyRewardNeverPaysIt) {
  OpenHome(5, {}, true);
  auto* reward = Shown<DailyRewardDialog>();
  ASSERT_NE(reward, nullptr);
  // Hints and gems are both recorded, so a payment in either kind would be noticed.
  const int items = CurrencyController::ItemCount(CurrencyController::Item::Hint);
  const int gems = CurrencyController::GetBalance();
  Tap(reward->buttonGifts()[1]);
  app().StepSeconds(0.5f);
  Close();
  OpenHome(5);
  EXPECT_EQ(Shown<DailyRewardDialog>(), nullptr);
  EXPECT_EQ(CurrencyController::ItemCount(CurrencyController::Item::Hint), items);
  EXPECT_EQ(CurrencyController::GetBalance(), gems);
}

// The launch itself completes the first step of the login achievement, so a new player finds one
// reward waiting.
TEST_F(MetaFeatures, TheFirstLaunchDayIsClaimedOnceOnTheAchievementsScreen) {
  OpenHome(1);
  auto* button = dynamic_cast<AchievementButton*>(app().Find("HomeController/Page/AchievementButton"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->ActiveSelf());
  EXPECT_EQ(button->badgeNumber()->textNumber()->String(), "1");
  Tap(button->button());
  app().StepSeconds(1);
  ASSERT_EQ(ActiveScene(), kAchievementScene);
  AchievementController* screen = AchievementController::Instance();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->achievementItems().size(), 7u);
  for (AchievementItem* row : screen->achievementItems()) EXPECT_TRUE(row->ActiveSelf());
  AchievementItem* launch = screen->achievementItems()[0];
  EXPECT_EQ(launch->textMessage()->String(), "Log in to the game for 1 days");
  EXPECT_EQ(launch->progressText()->String(), "1/1");
  EXPECT_TRUE(launch->IsButtonEnable());
  EXPECT_FALSE(screen->achievementItems()[1]->IsButtonEnable());

  const int before = CurrencyController::GetBalance();
  // Three taps in all, two at once and one 1.2 s later after the row has moved on. Only the first
  // may pay.
  Tap(launch->button());
  Tap(launch->button());
  app().StepSeconds(1.2f);
  Tap(launch->button());
  EXPECT_EQ(CurrencyController::GetBalance(), before + 5);
  // Claiming brings up the next step in the same row: one day of two, with a reward of 10. As it
  // is not reached yet, the button is off.
  EXPECT_EQ(launch->progressText()->String(), "1/2");
  EXPECT_EQ(launch->textRewardCount()->String(), "10");
  EXPECT_FALSE(launch->IsButtonEnable());

  app().Back();
  app().StepSeconds(1);
  EXPECT_EQ(ActiveScene(), kHomeScene);
  button = dynamic_cast<AchievementButton*>(app().Find("HomeController/Page/AchievementButton"));
  ASSERT_NE(button, nullptr);
  // The only claimable reward is gone, so the badge hides instead of showing 0.
  EXPECT_FALSE(button->badgeNumber()->ActiveSelf());
}

// A first win brings three stars. The second win of the same level leaves the total at 3, so the
// achievement counts stars newly won and not wins.
TEST_F(MetaFeatures, StarsWonInALevelModeCountForItsAchievement) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  OpenLevel("Classic", 0, 0);
  WinOneSlide();
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(AchievementStrategy::AchievementType::StarCollectClassic), 3);
  // The same stars again add nothing.
  OpenLevel("Classic", 0, 0);
  WinOneSlide();
  EXPECT_EQ(AchievementStrategy::GetChievementProgress(AchievementStrategy::AchievementType::StarCollectClassic), 3);
}

// From row 3, row 2 is one step away and row 5 two, so 2 wins; from row 4 it is the other way
// round and 5 wins. Rows 2 and 4 are equally far from 3, and the upper one is taken. With nothing
// to claim the result is -1, which callers must not use as an index.
TEST(AchievementScroll, TheNearestClaimableRowWinsAndTiesGoUp) {
  const std::vector<bool> twoAndFive{false, false, true, false, false, true, false};
  const std::vector<bool> twoAndFour{false, false, true, false, true, false, false};
  EXPECT_EQ(AchievementController::NearestClaimable(twoAndFive, 3), 2);
  EXPECT_EQ(AchievementController::NearestClaimable(twoAndFive, 4), 5);
  EXPECT_EQ(AchievementController::NearestClaimable(twoAndFour, 3), 2);
  EXPECT_EQ(AchievementController::NearestClaimable(std::vector<bool>(7, false), 3), -1);
}

// 99 is the last number written out and 100 turns into "99+". The number and the mark exclude each
// other, and `SetComplete` takes the number away.
TEST(Badge, CountsUpToNinetyNine) {
  engine::Node root;
  auto* badge = root.Create<BadgeNumber>();
  badge->SetNumber(99);
  EXPECT_EQ(badge->textNumber()->String(), "99");
  badge->SetNumber(100);
  EXPECT_EQ(badge->textNumber()->String(), "99+");
  EXPECT_TRUE(badge->textNumber()->ActiveSelf());
  EXPECT_FALSE(badge->imageMark()->ActiveSelf());
  badge->SetComplete();
  EXPECT_FALSE(badge->textNumber()->ActiveSelf());
}

}  // namespace
}  // namespace tarvex::testing
