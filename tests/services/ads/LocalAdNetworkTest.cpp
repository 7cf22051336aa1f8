/*
 * Exercises the local ad network against a running app: Start builds a network with short delays
 * and records its notifications, Run advances the app so that loads and ads progress, and the
 * tests compare Heard with the expected order. Notifications arrive on the network's own thread,
 * so the record is guarded by a mutex. The last test covers the settings parser and the
 * command-line override, without a network.
 */
#include "services/ads/LocalAdNetwork.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "services/ads/AdBanner.h"
#include "services/ads/AdPlaceholder.h"
#include "services/ads/AdSettings.h"

namespace tarvex {
namespace {

// A network answering in one second, with every notification recorded with its thread.
class LocalAdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetQuiet(true); }

  // A fill of 1 makes every load succeed and 0 makes every load fail, so no result depends on
  // chance. heard_ is not cleared here; a test that starts a second network must do that itself.
  void Start(double fill) {
    AdSettings settings;
    settings.fillRate = fill;
    settings.loadDelay = 1;
    settings.interstitialSeconds = 3;
    settings.videoSeconds = 4;
    network_ = std::make_unique<LocalAdNetwork>(settings);
    auto record = [this](const char* name) {
      return [this, name] {
        std::lock_guard lock(mutex_);
        heard_.push_back(name);
        // Latches: a single notification on the main thread turns it false for the rest of the
        // test.
        offMainThread_ = offMainThread_ && std::this_thread::get_id() != main_;
      };
    };
    network_->onBannerLoaded = record("banner loaded");
    network_->onRewardedVideoLoaded = record("video loaded");
    network_->onRewardedVideoShown = record("video shown");
    network_->onRewardGranted = record("reward granted");
    network_->onRewardedVideoClosed = record("video closed");
    // Comes last, so every handler is in place before the network can raise its first
    // notification.
    network_->Initialize(record("initialized"));
  }
  std::vector<std::string> Heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  void Run(float seconds) { app_.RunFor(seconds); }

  engine::App app_;
  std::unique_ptr<LocalAdNetwork> network_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
  bool offMainThread_ = true;
  std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(LocalAdNetworkTest, ALoadAnswersAfterItsDelayOnceHoweverOftenItIsAsked) {
  Start(1);
  network_->LoadRewardedVideo();
  network_->LoadRewardedVideo();  // a second request while the first is in flight
  // 0.9 s is just short of the 1 s delay and the further 0.2 s makes 1.1 s. The second request
  // neither restarts the wait nor adds a load, as the single "video loaded" shows.
  Run(0.9f);
  EXPECT_FALSE(network_->IsRewardedVideoLoaded());
  Run(0.2f);
  EXPECT_TRUE(network_->IsRewardedVideoLoaded());
  network_->LoadRewardedVideo();  // one is ready: nothing more to load
  Run(2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"initialized", "video loaded"}));
  EXPECT_TRUE(offMainThread_) << "notifications come from the network's own thread";
}

TEST_F(LocalAdNetworkTest, WithAFillRateOfZeroNothingEverLoadsAndNothingIsShown) {
  Start(0);
  network_->LoadBanner();
  network_->LoadInterstitial();
  network_->LoadRewardedVideo();
  // Ten times the load delay, so an answer that was merely late would have shown up.
  Run(10);
  EXPECT_FALSE(network_->IsBannerLoaded());
  EXPECT_FALSE(network_->IsInterstitialLoaded());
  EXPECT_FALSE(network_->IsRewardedVideoLoaded());
  EXPECT_FALSE(network_->ShowInterstitial());
  EXPECT_FALSE(network_->ShowRewardedVideo());
  EXPECT_EQ(network_->Showing(), nullptr);
  EXPECT_EQ(Heard(), std::vector<std::string>{"initialized"});
}

TEST_F(LocalAdNetworkTest, AVideoPaysOnlyWhenPlayedToTheEndAndStopsTheGameMeanwhile) {
  struct Case {
    const char* name;
    float watch;  // seconds before the close tap; 0 lets it end by itself
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"to the end", 0, {"video shown", "reward granted", "video closed", "video loaded"}},
      {"closed early", 2, {"video shown", "video closed", "video loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1);
    network_->LoadRewardedVideo();
    Run(1.5f);
    Heard();
    // Drops "initialized" and the first "video loaded", so the comparison below starts at the
    // show.
    heard_.clear();
    std::vector<bool> pauses;
    auto pause = app_.onPause.Subscribe([&](bool p) { pauses.push_back(p); });
    ASSERT_TRUE(network_->ShowRewardedVideo());
    // Showing uses up the loaded video; another has to be loaded before the next show.
    EXPECT_FALSE(network_->IsRewardedVideoLoaded());
    Run(0.5f);
    ASSERT_NE(network_->Showing(), nullptr);
    EXPECT_EQ(app_.TimeScale(), 0) << "the game stands still under the ad";
    if (c.watch > 0) {
      // Half a second has already run, so a watch of 2 runs 1.5 more and closes the 4 s video
      // halfway, before its reward.
      Run(c.watch - 0.5f);
      network_->Showing()->CloseAd();
    }
    // Enough for either case: a video left to itself needs 3.5 s more to end and 1 s to load the
    // next. The ad has to keep counting while the time scale is 0, or it would never end.
    Run(8);
    EXPECT_EQ(network_->Showing(), nullptr);
    EXPECT_EQ(app_.TimeScale(), 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(Heard(), c.heard) << "the next video loads after the close";
    // Each case gets its own network; this one goes before the next Start builds another on the
    // same app.
    network_.reset();
  }
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesAfterItsCountdownAndTheNextOneLoads) {
  Start(1);
  network_->LoadInterstitial();
  Run(1.5f);
  ASSERT_TRUE(network_->ShowInterstitial());
  // The countdown is 3 s, so the ad is still up at 2.5 s and gone at 3.5 s. The next load begins
  // at the close and takes 1 s: not ready at 3.5 s, ready by 5 s.
  Run(2.5f);
  ASSERT_NE(network_->Showing(), nullptr);
  EXPECT_EQ(network_->Showing()->kind(), AdPlaceholder::Kind::Interstitial);
  Run(1);
  EXPECT_EQ(network_->Showing(), nullptr);
  EXPECT_FALSE(network_->IsInterstitialLoaded());
  Run(1.5f);
  EXPECT_TRUE(network_->IsInterstitialLoaded());
}

TEST_F(LocalAdNetworkTest, TheBannerStripShowsAtTheBottomOnceLoaded) {
  Start(1);
  network_->LoadBanner();
  network_->SetBannerVisible(true);  // asked before it has loaded: shown when it does
  Run(1.5f);
  // The strip hangs under the persistent root, not under a scene. World y grows upwards, so a
  // rectangle at 0 sits on the bottom edge.
  engine::Node* strip = app_.PersistentRoot().Find(AdBanner::kNodeName);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->ActiveSelf());
  EXPECT_NEAR(strip->WorldRect().y, 0, 0.5f);
  network_->SetBannerVisible(false);
  EXPECT_FALSE(strip->ActiveSelf());
}

TEST(AdSettingsTest, TheSettingsFileAndTheCommandLineChooseTheBehaviourAndBadValuesMeanNoAds) {
  engine::Log::SetQuiet(true);
  AdSettings shipped = AdSettings::Parse(
      R"({"ads":{"fillRate":0.75,"loadDelay":3,"interstitialSeconds":4,"videoSeconds":12}})");
  EXPECT_DOUBLE_EQ(shipped.fillRate, 0.75);
  EXPECT_FLOAT_EQ(shipped.loadDelay, 3);
  EXPECT_FLOAT_EQ(shipped.videoSeconds, 12);
  // In turn: a rate above 1, text instead of a number, an array instead of an object, a missing
  // section and broken JSON. Each yields a fill rate of 0, which means no ads.
  for (const char* bad : {R"({"ads":{"fillRate":1.5,"loadDelay":3}})",
                          R"({"ads":{"fillRate":"all"}})", R"({"ads":[]})", "{}", "{"}) {
    SCOPED_TRACE(bad);
    EXPECT_DOUBLE_EQ(AdSettings::Parse(bad).fillRate, 0);
  }

  AdSettings s = shipped;
  std::string error;
  ASSERT_TRUE(AdSettings::ApplyOverride("fill=0.5,delay=2", s, error)) << error;
  EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
  EXPECT_FLOAT_EQ(s.loadDelay, 2);
  // Keys that the override does not name keep the values they had.
  EXPECT_FLOAT_EQ(s.videoSeconds, 12);
  for (const char* bad :
       {"fill=2", "fill=", "fill", "speed=1", "delay=-1", "fill=0.5,,delay=1", "fill=0.5x"}) {
    SCOPED_TRACE(bad);
    AdSettings before = s;
    // Cleared so that the message checked below must come from this call.
    error.clear();
    EXPECT_FALSE(AdSettings::ApplyOverride(bad, s, error));
    EXPECT_FALSE(error.empty());
    EXPECT_DOUBLE_EQ(s.fillRate, before.fillRate) << "a bad override changes nothing";
  }
}

}  // namespace
}  // namespace tarvex
