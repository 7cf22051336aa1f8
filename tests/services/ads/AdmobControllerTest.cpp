/*
 * Drives the ad controller through a scripted ad service and checks what it loads, shows and pays
 * out. A notification raised by FromNetwork runs on a short-lived thread and waits until NextFrame
 * lets the main loop handle it; a finished reward then arrives in paid_. The service and the tests
 * share calls_: tests set what counts as loaded there and read which requests were made. Time
 * comes from now_, so tests move it by assignment.
 */
#include "services/ads/AdmobController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "rules/ContrastStrategy.h"
#include "rules/RulesStoreFixture.h"
#include "services/ads/AdUtils.h"
#include "services/ads/ScriptedAdService.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/analytics/FlurryAnalyticsManager.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex {
namespace {

using testing::ScriptedAdService;

class AdmobControllerTest : public testing::RulesStoreFixture {
 protected:
  void SetUp() override {
    RulesStoreFixture::SetUp();
    engine::Log::SetQuiet(true);
    // The lambda reads now_ at each call, so a test that assigns now_ moves the ad clock at once,
    // without waiting.
    AdUtils::SetClock([this] { return now_; });
    ads_ = std::make_unique<AdmobController>(std::make_unique<ScriptedAdService>(calls_));
    finished_ = ads_->OnRewardAdFinished.Subscribe(
        [this](RewardRequestSource source) { paid_.push_back(source); });
    ads_->InitializeAds();
    // The network says it is ready, as it would: from its own thread.
    FromNetwork(calls_.initialized);
    // The answer raised above is only queued; this update handles it, so every test starts with
    // the controller initialised.
    NextFrame();
  }
  void TearDown() override {
    // Unsubscribes while the controller that owns the event still exists, then destroys the
    // controller before the base fixture is torn down.
    finished_.Reset();
    ads_.reset();
    RulesStoreFixture::TearDown();
  }

  static void FromNetwork(const AdService::Notification& notification) {
    // The network's thread raises it for this game, as the real callback thread does.
    std::thread network([notification, &game = engine::GameContext::Current()] {
      engine::GameContext::Scope use(game);
      notification();
    });
    // Waiting here keeps successive notifications in order and means the test's thread never
    // touches calls_ or paid_ at the same time as the network's.
    network.join();
  }
  static void NextFrame() { InvokeController::Instance().Update(); }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.made.begin(), calls_.made.end(), call));
  }
  // A rewarded video of `source` that the network reports as shown, then as `events`.
  void PlayVideo(RewardRequestSource source, std::vector<AdService::Notification> events) {
    calls_.rewardedLoaded = true;
    ads_->ShowRewardBasedVideo(source);
    // Shown comes first, then the events in the given order. None of them is handled until the
    // test calls NextFrame.
    FromNetwork(ads_->client().onRewardedVideoShown);
    for (const auto& e : events) FromNetwork(e);
  }

  engine::App app_;
  // Declared before ads_ because the service inside the controller holds a reference to it and
  // must be destroyed first.
  ScriptedAdService::Calls calls_;
  std::unique_ptr<AdmobController> ads_;
  std::vector<RewardRequestSource> paid_;
  engine::Subscription finished_;
  double now_ = 1'700'000'000;
};

TEST_F(AdmobControllerTest, InitialisingLoadsEveryFormatOnce) {
  // SetUp has already initialised the controller, so this is a second call; each count below must
  // stay at 1.
  ads_->InitializeAds();
  EXPECT_TRUE(ads_->isInitialized());
  EXPECT_EQ(Count("initialize"), 1);
  EXPECT_EQ(Count("load banner"), 1);
  EXPECT_EQ(Count("load interstitial"), 1);
  EXPECT_EQ(Count("load rewarded"), 1);
}

TEST_F(AdmobControllerTest, NotificationsFromAnotherThreadWaitForTheMainLoopEvenWhilePaused) {
  app_.NotifyPause(true);
  PlayVideo(RewardRequestSource::Resurrect,
            {ads_->client().onRewardGranted, ads_->client().onRewardedVideoClosed});
  EXPECT_TRUE(paid_.empty()) << "nothing may run on the network's thread";
  app_.NotifyPause(false);
  NextFrame();
  EXPECT_EQ(paid_, std::vector<RewardRequestSource>{RewardRequestSource::Resurrect});
}

TEST_F(AdmobControllerTest, AVideoPaysOnceWhenWatchedToItsRewardAndNeverWhenClosedEarly) {
  struct Case {
    const char* name;
    bool granted;
    int closes;
    std::size_t paid;
  };
  // The grant is used up by the first close, so three closes still pay once. One controller serves
  // all the cases, so the last also proves that no grant is left over from those before it.
  for (const Case& c : {Case{"watched", true, 1, 1}, Case{"closed again", true, 3, 1},
                        Case{"closed early", false, 1, 0}}) {
    SCOPED_TRACE(c.name);
    paid_.clear();
    std::vector<AdService::Notification> events;
    if (c.granted) events.push_back(ads_->client().onRewardGranted);
    for (int i = 0; i < c.closes; ++i) events.push_back(ads_->client().onRewardedVideoClosed);
    PlayVideo(RewardRequestSource::Board, events);
    NextFrame();
    EXPECT_EQ(paid_.size(), c.paid);
  }
}

TEST_F(AdmobControllerTest, WithoutAVideoNothingIsShownAndNothingIsReported) {
  ads_->ShowRewardBasedVideo(RewardRequestSource::Shop1);
  EXPECT_EQ(Count("show rewarded"), 0);
  // The flag would excuse the next return to the app from its interstitial; a video that never
  // showed must not set it.
  EXPECT_FALSE(ads_->isCancelAppFocusInterstitial());
}

TEST_F(AdmobControllerTest, ReturningToTheAppAfterAnAdShowsNoInterstitialButTheNextReturnDoes) {
  calls_.interstitialLoaded = true;
  PlayVideo(RewardRequestSource::DailyReward, {});
  // The video took the app away and back.
  app_.NotifyPause(true);
  app_.NotifyPause(false);
  // The excuse covers a single return: the first leaves the count at 0, the second raises it to 1.
  EXPECT_EQ(Count("show interstitial"), 0);
  app_.NotifyPause(true);
  app_.NotifyPause(false);
  EXPECT_EQ(Count("show interstitial"), 1);
}

TEST_F(AdmobControllerTest, InterstitialsAreSpacedByThePeriodFromTheFirstAfterInstall) {
  calls_.interstitialLoaded = true;
  // `at` is in seconds from the start. The gap runs from the last ad shown: 31 passes, being 31 s
  // after the ad at 0, so the refused request at 20 did not restart the wait; 40 is refused, being
  // only 9 s after the ad at 31.
  struct Step {
    double at;
    bool shown;
    bool available;
  };
  // The first is always due; then 30 s must pass.
  const Step steps[] = {{0, true, true}, {20, false, false}, {31, true, true}, {40, false, false}};
  int shows = 0;
  const double start = now_;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    now_ = start + s.at;
    bool available = false;
    AdUtils::ShowInterstitialAd(InterstitialRequestSource::WinDialog, false, available);
    if (s.shown) ++shows;
    EXPECT_EQ(Count("show interstitial"), shows);
    EXPECT_EQ(available, s.available);
  }
  // A forced request does not wait.
  bool available = true;
  // `available` starts true, so the false must come from the call: a forced request reports false
  // even though its ad is shown, here 9 s after the last one.
  AdUtils::ShowInterstitialAd(InterstitialRequestSource::FailDialog, true, available);
  EXPECT_FALSE(available);
  EXPECT_EQ(Count("show interstitial"), shows + 1);
}

TEST_F(AdmobControllerTest, TheTenthFirstPassSwitchesTheBannerOnForGood) {
  std::vector<bool> changes;
  auto banner = ads_->onBannerChanged.Subscribe([&](bool v) { changes.push_back(v); });
  // Loaded beforehand, so whether the banner shows depends on the level alone.
  calls_.bannerLoaded = true;
  AdmobController::CheckLevel(9);
  EXPECT_FALSE(AdUtils::IsAdsEnabled());
  EXPECT_FALSE(calls_.bannerVisible);
  AdmobController::CheckLevel(10);
  EXPECT_TRUE(AdUtils::IsAdsEnabled());
  EXPECT_TRUE(calls_.bannerVisible);
  EXPECT_TRUE(ads_->isBannerVisible());
  AdmobController::CheckLevel(11);
  // A single change: level 11 finds ads already on and raises no second event.
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(AdmobControllerTest, ABannerThatLoadsLateShowsOnlyOnceAdsAreOn) {
  calls_.bannerLoaded = true;
  FromNetwork(ads_->client().onBannerLoaded);
  NextFrame();
  EXPECT_FALSE(calls_.bannerVisible);
  AdUtils::SetEnableAds(true);
  // The same notification as before; only the ads setting differs, so that setting is what held
  // the banner back.
  FromNetwork(ads_->client().onBannerLoaded);
  NextFrame();
  EXPECT_TRUE(calls_.bannerVisible);
}

TEST_F(AdmobControllerTest, WorkQueuedForAControllerThatIsGoneIsDropped) {
  // Copied now because client() belongs to the controller, which is destroyed before the frame
  // that handles the queue.
  const AdService::Notification closed = ads_->client().onRewardedVideoClosed;
  PlayVideo(RewardRequestSource::Board, {ads_->client().onRewardGranted});
  FromNetwork(closed);
  finished_.Reset();
  ads_.reset();
  NextFrame();  // must not reach the destroyed controller
  EXPECT_TRUE(paid_.empty());
}

}  // namespace
}  // namespace tarvex
