// Rewarded videos and the banner as the player meets them: the video buttons, the resurrect
// page's video, the result dialog's alternating offer, and the screens making room for a banner;
// and which dialogs ask for an interstitial.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/flow/FlowFixture.h"
#include "core/InputController.h"
#include "dialogs/ChallengeResultDialog.h"
#include "dialogs/ChallengeResurrectButton.h"
#include "dialogs/ChallengeResurrectPage.h"
#include "dialogs/DailyChallengeDialog.h"
#include "dialogs/DailyRewardDialog.h"
#include "dialogs/DialogRewardAd.h"
#include "dialogs/FailedDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/QuitGameDialog.h"
#include "dialogs/RateDialog.h"
#include "dialogs/ShopDialog.h"
#include "dialogs/SkipLevelDialog.h"
#include "dialogs/WinDialog.h"
#include "engine/ui/ScrollView.h"
#include "guides/GuideDialog.h"
#include "guides/ItemGuideDialog.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/ChallengeStrategy.h"
#include "rules/CurrencyController.h"
#include "scene/BoardRewardAd.h"
#include "screens/DialogController.h"
#include "screens/OkDialog.h"
#include "screens/ScreensFixture.h"
#include "screens/Sound.h"
#include "screens/Toast.h"
#include "screens/VideoButton.h"
#include "services/ads/AdBanner.h"
#include "services/ads/AdPlaceholder.h"
#include "services/ads/AdUtils.h"
#include "services/ads/AdmobController.h"
#include "services/ads/LocalAdNetwork.h"

namespace tarvex {
namespace {

// Runs the ad service against a local network whose fill, load delay and video length come from an
// options string, and steps app time past those delays to see how buttons, pages and screens
// react. In AdsOnPages, Open has to come first: it starts the app, creates the dialogs and toast,
// starts the ads and waits for a first load. Watch then plays a video for a given time, closes it
// and lets the outcome arrive, while shown collects the toasts. The remaining tests read which
// dialogs ask for an interstitial, and play a whole level to see the banner appear.
constexpr const char* kNotAvailable = "Ad is not available now, please wait..";
// The test network: a load answers in half a second, a video plays for two.
constexpr float kLoad = 0.5f;
constexpr float kVideo = 2.0f;

class AdsOnPages : public testing::ScreensTest {
 protected:
  void Open(const std::string& ads) {
    testing::TestApp::Options options;
    options.width = 108;
    options.height = 192;
    options.ads = ads;
    Start(-1, options);
    GameMaster::Ensure();
    engine::Node& root = App().SceneRoot();
    dialogs = root.Create<DialogController>();
    // Anything that asks for the shop gets a plain OkDialog, so these tests do not need the real
    // shop's contents.
    dialogs->SetBaseDialog(DialogType::Shop, [] { return std::make_unique<OkDialog>(); });
    root.Create<Toast>();
    root.Create<Sound>();
    toasts = Toast::onShown().Subscribe([this](const std::string& msg) { shown.push_back(msg); });
    app->StepFrames(1);
    Ads().InitializeAds();
    // Waits 0.7 s in all. A video with a delay of 0.5 is ready when Open returns, one with a delay
    // of 3 is still loading, and with fill=0 there is none.
    app->StepSeconds(kLoad + 0.2f);
  }
  static AdmobController& Ads() { return *AdmobController::instance(); }
  // The cast is unchecked, so it holds only while the ad client is the local network.
  static LocalAdNetwork& Network() { return static_cast<LocalAdNetwork&>(Ads().client()); }
  // Lets the network's notifications reach the main loop.
  void Settle() { app->StepFrames(2); }
  // The settings go in before the first frame is stepped, so the button's first update already
  // sees them. The reward of 5 gems is the amount the balance and toast checks expect.
  template <typename T = VideoButton>
  T* AddButton(RewardRequestSource source, bool hide) {
    auto* button = App().SceneRoot().Create<T>("Video", "Art/Dialogs/button_green.svg");
    button->SetSize({130, 130});
    button->setRequestSource(source);
    button->setHideInAdNotAvailable(hide);
    button->setRewardGemCount(5);
    app->StepFrames(1);
    return button;
  }
  // Watches the video on screen for `seconds` (to its end when longer than the video).
  void Watch(float seconds) {
    app->StepSeconds(seconds);
    // The time on screen decides the reward, not the closing itself: after kVideo + 0.5, or 2.5 s,
    // the two-second video has played out and pays, while after kVideo / 2, or 1 s, it pays
    // nothing.
    if (AdPlaceholder* ad = Network().Showing()) ad->CloseAd();
    app->StepFrames(1);
    Settle();
  }

  DialogController* dialogs = nullptr;
  engine::Subscription toasts;
  std::vector<std::string> shown;
};

// The delay and video values must agree with kLoad and kVideo, since the tests work out their
// waiting times from those constants.
const std::string kAds = "fill=1,delay=0.5,video=2,interstitial=1";

TEST_F(AdsOnPages, AButtonPaysOnlyForItsOwnSourceAndOnlyWhenWatchedToTheEnd) {
  Open(kAds);
  CurrencyController::SetBalance(0);
  VideoButton* board = AddButton(RewardRequestSource::Board, false);
  // A second button with another source is present during the video. If it reacted as well, the
  // balance would be 10 instead of 5 and there would be two toasts.
  AddButton(RewardRequestSource::SelectLevel, false);
  board->OnClick();
  Watch(kVideo + 0.5f);
  EXPECT_EQ(CurrencyController::GetBalance(), 5);
  EXPECT_EQ(shown, std::vector<std::string>{"You've received 5 gems"});
  EXPECT_EQ(DataManager::LoadTotalGemInVideoCount(), 5) << "the video-gem achievement counts them";

  Settle();
  // A shown video is used up, so the next one needs its load time. Asserting that it is loaded
  // makes sure the unchanged balance below comes from closing early and not from having no video
  // to show.
  app->StepSeconds(kLoad + 0.2f);
  ASSERT_TRUE(Ads().IsRewardLoaded());
  board->OnClick();
  Watch(kVideo / 2);
  EXPECT_EQ(CurrencyController::GetBalance(), 5) << "closed early: nothing";
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AdsOnPages, WithoutAVideoAButtonSaysSoOrStaysHiddenUntilOneLoads) {
  Open("fill=0");
  VideoButton* plain = AddButton(RewardRequestSource::Board, false);
  VideoButton* hiding = AddButton(RewardRequestSource::SelectWorld, true);
  // The button that may not hide stays on screen and answers a click with the toast, while the one
  // that may hide makes its node inactive.
  plain->OnClick();
  EXPECT_EQ(shown, std::vector<std::string>{kNotAvailable});
  EXPECT_TRUE(plain->isShow());
  EXPECT_FALSE(hiding->isShow());
  EXPECT_FALSE(hiding->ActiveSelf());
}

TEST_F(AdsOnPages, AHiddenButtonComesBackWhenAVideoHasLoaded) {
  Open("fill=1,delay=3,video=2");
  VideoButton* hiding = AddButton(RewardRequestSource::SelectWorld, true);
  EXPECT_FALSE(hiding->isShow());
  // Open has already used 0.7 s of the 3 s load, so this step carries the clock to about 3.7 s,
  // past the moment the video arrives.
  app->StepSeconds(3);
  Settle();
  EXPECT_TRUE(hiding->isShow());
  EXPECT_TRUE(hiding->ActiveSelf());
}

TEST_F(AdsOnPages, TheDialogButtonDimsWithoutAVideoAndFliesItsGemsElsewhereAsPlainCredit) {
  Open("fill=0");
  auto* button = App().SceneRoot().Create<DialogRewardAd>(RewardRequestSource::WinDialog);
  app->StepFrames(2);
  // Here isShow is false while the node stays active. Unlike a VideoButton set to hide, this one
  // only stops taking clicks and dims.
  EXPECT_FALSE(button->isShow());
  EXPECT_TRUE(button->ActiveSelf()) << "it stays in the dialog's layout";
  EXPECT_FALSE(button->Interactable());
  // Gives the dim time to reach its final alpha before the exact comparison.
  app->StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(button->overlay()->Alpha(), DialogRewardAd::kDimmedAlpha);
  EXPECT_EQ(button->overlay()->Picture(), button->Picture())
      << "the dim takes the button's rounded shape, not a box over its corners";
  EXPECT_EQ(button->text()->String(), "+5");
}

TEST_F(AdsOnPages, TheResurrectPageVideoResumesTheRunOnceAndAClosedPageIgnoresLaterVideos) {
  Open(kAds);
  // Starting from zero gems leaves the video as the only way to pay for the resurrect.
  CurrencyController::SetBalance(0);
  int closes = 0, resurrects = 0;
  auto* page = App().SceneRoot().Create<ChallengeResurrectPage>();
  page->Init([&] { ++closes; }, [&] { ++resurrects; });
  page->Show();
  // With a video loaded the page offers it in place of the gem price, so OnClickOk below starts
  // the video.
  EXPECT_TRUE(page->isRewardLoaded());
  EXPECT_TRUE(page->imageAd()->ActiveSelf());
  EXPECT_FALSE(page->contentGem()->ActiveSelf());
  app->StepSeconds(3);
  const int countdown = page->countdown();
  page->OnClickOk();
  app->StepSeconds(1);
  EXPECT_EQ(page->countdown(), countdown) << "the clock stands while the video plays";
  // One second has already passed, so the video gets 3.5 s in all, well beyond its length.
  Watch(kVideo + 0.5f);
  app->StepSeconds(1.5f);
  EXPECT_EQ(resurrects, 1);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(CurrencyController::GetBalance(), 0) << "the video paid, not gems";

  // Another video for the same source after the page has ended: paid once, never twice.
  app->StepSeconds(kLoad + 0.2f);
  Settle();
  // Requested directly, with the source the finished page used. A page still listening would raise
  // resurrects to 2.
  Ads().ShowRewardBasedVideo(RewardRequestSource::Resurrect);
  Watch(kVideo + 0.5f);
  app->StepSeconds(1.5f);
  EXPECT_EQ(resurrects, 1);
  EXPECT_EQ(closes, 0);
}

TEST_F(AdsOnPages, AResurrectVideoClosedEarlyPaysNothingAndTheCountdownGoesOn) {
  Open(kAds);
  int closes = 0, resurrects = 0;
  auto* page = App().SceneRoot().Create<ChallengeResurrectPage>();
  page->Init([&] { ++closes; }, [&] { ++resurrects; });
  page->Show();
  app->StepSeconds(3);
  page->OnClickOk();
  Watch(kVideo / 2);
  // The countdown stands still during the video, so 3 s before it and 12 s after it add up to 15
  // s, the same time the no-fill test below allows for a whole countdown. Only the close action
  // may run.
  app->StepSeconds(12);
  EXPECT_EQ(resurrects, 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(AdsOnPages, WithNoFillThePageOffersGemsOnlyAndStillEnds) {
  Open("fill=0");
  int closes = 0;
  auto* page = App().SceneRoot().Create<ChallengeResurrectPage>();
  page->Init([&] { ++closes; }, [] {});
  page->Show();
  EXPECT_FALSE(page->isRewardLoaded());
  EXPECT_FALSE(page->imageAd()->ActiveSelf());
  EXPECT_TRUE(page->contentGem()->ActiveSelf());
  app->StepSeconds(15);
  EXPECT_EQ(closes, 1);
}

TEST_F(AdsOnPages, TheResultButtonShowsTheVideoForEightSecondsThenThePriceForFive) {
  Open(kAds);
  int resurrects = 0;
  auto* button = App().SceneRoot().Create<ChallengeResurrectButton>();
  button->SetResurrectAction([&] { ++resurrects; });
  app->StepFrames(1);
  using B = ChallengeResurrectButton;
  EXPECT_EQ(button->typeIndex(), B::kVideo);
  EXPECT_TRUE(button->content(B::kVideo)->ActiveSelf());
  // The waits add up along the cycle: at 7.8 s the video is still offered, at 8.2 s the price has
  // taken over, and at 13.4 s, past 8 + 5 = 13, the video is back.
  app->StepSeconds(7.8f);
  EXPECT_EQ(button->typeIndex(), B::kVideo);
  app->StepSeconds(0.4f);
  EXPECT_EQ(button->typeIndex(), B::kGem);
  // typeIndex changes first and the visible content follows, so the test waits before looking at
  // the content, and again before the click below.
  app->StepSeconds(0.6f);
  EXPECT_TRUE(button->content(B::kGem)->ActiveSelf());
  app->StepSeconds(4.6f);
  EXPECT_EQ(button->typeIndex(), B::kVideo);
  app->StepSeconds(0.6f);
  button->OnClick();
  Watch(kVideo + 0.5f);
  EXPECT_EQ(resurrects, 1);
}

TEST_F(AdsOnPages, TheResultButtonStaysOnThePriceWhenNoVideoEverComes) {
  Open("fill=0");
  auto* button = App().SceneRoot().Create<ChallengeResurrectButton>();
  app->StepFrames(1);
  // By the plain 8 and 5 second count, 20 s would fall in the second video turn, from 13 to 21 s.
  // Still finding the price shows that the button does not alternate without a video.
  app->StepSeconds(20);
  EXPECT_EQ(button->typeIndex(), ChallengeResurrectButton::kGem);
}

TEST_F(AdsOnPages, TheBackKeyClosesTheAdAndNothingUnderIt) {
  Open(kAds);
  App().SceneRoot().Create<InputController>();
  // The dialog is opened before the ad so that two things are open, with the ad on top, when Back
  // is pressed.
  dialogs->ShowDialog(DialogType::Ok, DialogShow::REPLACE_CURRENT);
  app->StepSeconds(0.5f);
  Ads().ShowRewardBasedVideo(RewardRequestSource::Board);
  app->StepSeconds(0.5f);
  ASSERT_NE(Network().Showing(), nullptr);
  app->Back();
  app->StepFrames(2);
  EXPECT_EQ(Network().Showing(), nullptr);
  EXPECT_TRUE(dialogs->IsDialogShowing(DialogType::Ok)) << "one press, one thing closed";
  // With the ad gone, the second press reaches the dialog; the half second lets it finish closing.
  app->Back();
  app->StepSeconds(0.5f);
  EXPECT_FALSE(dialogs->IsDialogShowing());
}

// Interstitials come at breaks in play: a level's end, the calendar, the daily gift, the shop.
// A dialog that opens while a level is going on, or as it starts, or on the way out, asks for
// none (on a fresh install the first request is always granted, seconds into the first level).
TEST(Interstitials, OnlyTheDialogsAtABreakInPlayAskForOne) {
  // The dialogs are only constructed, never shown, because enableAd can be asked without a running
  // app.
  struct Case {
    const char* name;
    std::unique_ptr<Dialog> dialog;
    bool asks;
  };
  Case cases[] = {
      {"win", std::make_unique<WinDialog>(), true},
      {"failed", std::make_unique<FailedDialog>(), true},
      {"challenge result", std::make_unique<ChallengeResultDialog>(), true},
      {"calendar", std::make_unique<DailyChallengeDialog>(), true},
      {"daily reward", std::make_unique<DailyRewardDialog>(), true},
      {"shop", std::make_unique<ShopDialog>(), true},
      {"pause", std::make_unique<PauseDialog>(), false},
      {"skip level", std::make_unique<SkipLevelDialog>(), false},
      {"rate", std::make_unique<RateDialog>(), false},
      {"quit", std::make_unique<QuitGameDialog>(), false},
      {"how to play", std::make_unique<GuideDialog>(), false},
      {"hint item guide", std::make_unique<ItemGuideDialog>(), false},
  };
  // Taken by reference, since a Case owns its dialog through a unique_ptr and cannot be copied.
  for (const Case& c : cases) EXPECT_EQ(c.dialog->enableAd(), c.asks) << c.name;
}

class BannerOnScreens : public testing::FlowTest {};

TEST_F(BannerOnScreens, TheTenthFirstPassSwitchesTheBannerOnAndTheScreensMakeRoom) {
  UseSmallSurface();
  UseAds("fill=1,delay=0.5,interstitial=1");
  AddLevel(Level::LevelMode::Classic, 0, 9, testing::kOneSlide);
  // Level numbers start at 0, so level 9 is the tenth. With 9 as the stored unlocked level it has
  // not been passed yet, and winning it counts as a first pass.
  OpenLevel("Classic", 0, 9, [] { Prefs::SetUnlockedLevel("Classic", 0, 9); });
  AdmobController::instance()->InitializeAds();
  app().StepSeconds(1);
  auto* billboard = dynamic_cast<BoardRewardAd*>(app().Find("MainController/Game/BoardRewardAd"));
  ASSERT_NE(billboard, nullptr);
  EXPECT_TRUE(billboard->ActiveSelf());
  // The ads have started and had a second to load, yet the banner stays away until the win below.
  EXPECT_FALSE(AdmobController::instance()->isBannerVisible());

  WinOneSlide();
  EXPECT_TRUE(AdUtils::IsAdsEnabled());
  EXPECT_TRUE(AdmobController::instance()->isBannerVisible());
  engine::Node* strip = app().Find(AdBanner::kNodeName);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->ActiveSelf());
  EXPECT_FALSE(billboard->ActiveSelf()) << "the banner takes the billboard's room";
  const engine::Rect banner = strip->WorldRect();
  // World y grows upwards, so the banner's top edge has to lie below the board's bottom edge.
  EXPECT_LT(banner.y + banner.h, board()->WorldRect().y) << "the board stays clear of it";

  // The next screen starts with the banner already up and its list above it.
  app().StepSeconds(2);
  // The new scene is loaded while the banner is showing, so its layout must take the banner into
  // account from the start and not wait for a change of visibility.
  CUtils::LoadScene(2, false);
  app().StepSeconds(0.5f);
  auto* list = dynamic_cast<engine::ScrollView*>(app().Find("WorldController/scrollRect"));
  ASSERT_NE(list, nullptr);
  // The list's lower edge sits at 40 plus the whole banner height.
  EXPECT_FLOAT_EQ(list->WorldRect().y, 40 + AdBanner::kHeight);
}

}  // namespace
}  // namespace tarvex
