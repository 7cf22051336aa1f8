// Start-up and scene changes: one start-up per run, entry counters, logical screen numbers, the
// fade between screens with input held off, and banner-dependent layout.
#include <gtest/gtest.h>

#include "screens/CUtils.h"
#include "screens/GameMaster.h"
#include "screens/ScreenFader.h"
#include "screens/ScreensFixture.h"
#include "screens/TestScreen.h"

namespace tarvex {
namespace {

using testing::CurrentScreen;
using testing::RegisterTestScreen;

class SceneFlow : public testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Start();
    RegisterTestScreen(App(), 6, "Home");
    RegisterTestScreen(App(), 8, "SelectLevel");
  }
  void Load(int buildIndex) {
    App().Scenes().LoadScene(buildIndex);
    app->StepFrames(2);
  }
  int Active() { return App().Scenes().activeSceneIndex(); }
};

TEST_F(SceneFlow, StartingInAnyScreenRunsStartUpOnceAndKeepsOneMaster) {
  Load(8);
  ASSERT_NE(GameMaster::instance(), nullptr);
  EXPECT_EQ(GameMaster::StartUpCount(), 1);
  EXPECT_TRUE(Corvane::Strategy::ContrastStrategy::IsInitialized());
  EXPECT_TRUE(Corvane::Strategy::TimeStrategy::IsInitialized());
  GameMaster* master = GameMaster::instance();

  Load(6);
  Load(8);
  // A scene carrying its own master: the newcomer removes itself.
  App().SceneRoot().Create<GameMaster>();
  app->StepFrames(2);
  EXPECT_EQ(GameMaster::instance(), master);
  EXPECT_EQ(GameMaster::StartUpCount(), 1);
  int masters = 0;
  // Counts by type under the persistent root, each match adding 1, so a second master would be
  // noticed even if instance() still returned the first.
  for (std::size_t i = 0; i < App().PersistentRoot().ChildCount(); ++i)
    masters += dynamic_cast<GameMaster*>(App().PersistentRoot().Child(i)) != nullptr;
  EXPECT_EQ(masters, 1);
  EXPECT_EQ(App().SceneRoot().Find("GameMaster"), nullptr);
}

TEST_F(SceneFlow, EveryEntryCountsIncludingReloads) {
  Load(6);
  EXPECT_EQ(CurrentScreen(App())->numofEnterScene(), 1);
  // The false argument reloads without a fade, so two frames are enough for the new entry to be
  // counted.
  CUtils::ReloadScene(false);
  app->StepFrames(2);
  CUtils::ReloadScene(false);
  app->StepFrames(2);
  EXPECT_EQ(CurrentScreen(App())->numofEnterScene(), 3);
  EXPECT_EQ(CUtils::GetNumofEnterScene("Home"), 3);
  EXPECT_EQ(CUtils::GetNumofEnterScene("SelectLevel"), 0);
  // Stored encrypted under the scene's key.
  EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Home"), 3);
  // The return value is the count after the increase: SelectLevel stood at 0, so it gives 1.
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("SelectLevel"), 1);
}

TEST_F(SceneFlow, LogicalScreensMapToTheNewLookAndReloadsKeepTheirIndex) {
  Load(6);
  struct Case {
    int request;
    int expected;
  };
  // Request 3 maps to index 8 and 1 maps to 6, while 8 is already an index and stays as it is. The
  // reload must keep the mapped index rather than map it a second time.
  for (Case c : {Case{3, 8}, Case{8, 8}, Case{1, 6}}) {
    SCOPED_TRACE(c.request);
    CUtils::LoadScene(c.request, false);
    app->StepFrames(2);
    EXPECT_EQ(Active(), c.expected);
    CUtils::ReloadScene(false);
    app->StepFrames(2);
    EXPECT_EQ(Active(), c.expected);
  }
}

TEST_F(SceneFlow, FadedChangeHoldsInputUntilTheNewScreenHasFadedIn) {
  Load(6);
  // Lets the screen's opening fade finish, so that the blocking seen later comes from the scene
  // change alone.
  app->StepSeconds(0.3f);
  ScreenFader* fader = ScreenFader::Instance();
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->State(), "Idle");
  EXPECT_FALSE(fader->IsBlockingInput());

  CUtils::LoadScene(3, true);
  app->StepSeconds(0.1f);
  EXPECT_TRUE(fader->IsBlockingInput());
  // A press during the fade reaches nothing.
  app->Tap(app->CanvasSize() * 0.5f);
  EXPECT_EQ(CurrentScreen(App())->clicks, 0);
  EXPECT_EQ(Active(), 6);

  // At 0.25 s in all the fade out is over and the scene has changed; the new screen now needs a
  // fade in of its own before it takes input.
  app->StepSeconds(0.15f);
  ASSERT_EQ(Active(), 8);
  // The old fader went with its scene, so the pointer fetched before the change must not be used
  // from here on.
  ScreenFader* next = ScreenFader::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->IsBlockingInput());
  app->StepSeconds(0.25f);
  EXPECT_FALSE(next->IsBlockingInput());
  EXPECT_EQ(next->State(), "Idle");
  app->Tap(app->CanvasSize() * 0.5f);
  EXPECT_EQ(CurrentScreen(App())->clicks, 1);
}

TEST_F(SceneFlow, FadeOutCallsBackAfterItsDurationAndFadeInLiftsTheBlocker) {
  Load(6);
  app->StepSeconds(0.3f);
  ScreenFader* fader = ScreenFader::Instance();
  int outDone = 0, inDone = 0;
  fader->FadeOut([&] { ++outDone; });
  app->StepSeconds(0.15f);
  EXPECT_EQ(outDone, 0);
  // The callback is due between 0.15 and 0.25 s. Afterwards the fader stays in its out state at
  // full alpha until FadeIn is called.
  app->StepSeconds(0.1f);
  EXPECT_EQ(outDone, 1);
  EXPECT_EQ(fader->State(), ScreenFader::kOutState);
  EXPECT_NEAR(fader->Alpha(), 1.0f, 1e-4f);

  fader->FadeIn([&] { ++inDone; });
  app->StepSeconds(0.15f);
  EXPECT_TRUE(fader->IsBlockingInput());
  EXPECT_EQ(inDone, 0);
  app->StepSeconds(0.1f);
  EXPECT_FALSE(fader->IsBlockingInput());
  EXPECT_EQ(inDone, 1);
}

TEST_F(SceneFlow, BannerPairsSwapPlacesAndComeBack) {
  auto* screen = App().SceneRoot().Create<testing::TestScreen>("Home");
  auto* noAd = screen->Create<engine::Node>("Play");
  auto* hasAd = screen->Create<engine::Node>("PlayWithBanner");
  noAd->SetWorldPosition({540, 300});
  hasAd->SetWorldPosition({540, 480});
  screen->AddBannerPair(noAd, hasAd);
  app->StepFrames(1);  // the start records where the pair stands without a banner

  screen->OnBannerChanged(true);
  // The node without a banner takes the other node's place, y 300 becoming 480, and returns to its
  // recorded 300 once the banner is gone.
  EXPECT_EQ(noAd->WorldPosition(), (engine::Vec2{540, 480}));
  screen->OnBannerChanged(false);
  EXPECT_EQ(noAd->WorldPosition(), (engine::Vec2{540, 300}));
}

TEST_F(SceneFlow, MasterDrivesTheInvocationQueueAndItsPauseBroadcast) {
  Load(6);
  int saves = 0;
  auto sub = InvokeController::Instance().SubscribeSave([&] { ++saves; });
  // Pausing and quitting each ask for a save, so the count goes to 1 here and to 2 after Quit.
  App().NotifyPause(true);
  app->StepFrames(1);
  EXPECT_EQ(saves, 1);
  App().Quit();
  app->StepFrames(1);
  EXPECT_EQ(saves, 2);
}

}  // namespace
}  // namespace tarvex
