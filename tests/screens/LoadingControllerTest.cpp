// The loading screen: its progress, its page scale, and when it hands over to the home screen
// depending on when the level map table is ready.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/ui/Text.h"
#include "screens/LoadingController.h"
#include "screens/ScreensFixture.h"
#include "screens/TestScreen.h"

namespace tarvex {
namespace {

class Loading : public testing::ScreensTest {
 protected:
  // The loading scene with a stand-in home screen; the table is ready when `ready` is called.
  void StartLoading(bool registerHome = true, testing::TestApp::Options options = {}) {
    LoadingController::SetTableLoader([this](std::function<void()> onReady) {
      if (tableReadyAtOnce) {
        onReady();
      } else {
        ready = std::move(onReady);
      }
    });
    Start(-1, options);
    if (registerHome) testing::RegisterTestScreen(App(), 6, "Home");
    App().Scenes().LoadScene(0);
    app->StepFrames(1);
  }
  std::string ProgressText() {
    auto* text = dynamic_cast<engine::Text*>(app->Find("Loading/LoadingPage/progressText"));
    return text ? text->String() : "";
  }
  LoadingController* Controller() {
    return dynamic_cast<LoadingController*>(App().SceneRoot().Find("Loading"));
  }
  int Active() { return App().Scenes().activeSceneIndex(); }

  bool tableReadyAtOnce = true;
  std::function<void()> ready;
};

TEST(LoadingProgressText, ShowsTheWholePerCentRoundedDown) {
  struct Case {
    float progress;
    const char* text;
  };
  for (Case c : {Case{0, "0%"}, Case{37.8f, "37%"}, Case{99.99f, "99%"}, Case{100, "100%"}}) {
    EXPECT_EQ(LoadingController::ProgressText(c.progress), c.text);
  }
}

// The pictures of every screen go to the workers a few at a time, each frame; before the loading
// screen ends all of them are on their way, and once made they are textures at the size they were
// asked for.
TEST_F(Loading, HandsEveryScreensPicturesToTheWorkers) {
  StartLoading();
  app->StepSeconds(3.0f);
  ASSERT_EQ(Active(), 0);
  engine::Tasks::WaitIdle();
  auto& g = static_cast<engine::SdlGraphics&>(App().GetGraphics());
  // Uploads are spread over frames too, fewer a frame on a busy machine.
  for (int i = 0; i < 2000 && g.Pictures().PreparedPending() > 0; ++i) app->StepFrames(1);
  const std::vector<std::string> pictures =
      engine::Resources::List(LoadingController::kArtFolder, ".svg");
  ASSERT_GT(pictures.size(), 50u);
  int missing = 0;
  for (const std::string& picture : pictures) {
    // The loading screen's own pictures are drawn at the sizes its animations pass through, and
    // a raster of another size it no longer draws may go with the texture budget.
    if (picture.rfind("Art/Loading/", 0) == 0) continue;
    const engine::Vec2 pixels = g.ImageNaturalSize(picture) * 0.5f;  // 540 of 1080 wide
    if (!g.Pictures().HasTexture(picture, pixels.x, pixels.y)) {
      ADD_FAILURE() << picture << " was not prepared";
      if (++missing > 5) break;
    }
  }
}

TEST_F(Loading, ReadyTableStillWaitsForTheProgressAndThePause) {
  StartLoading();
  // 0.5 s wait, 0.25 s rise, then 2 s of in-out sine: halfway at 1.75 s.
  app->StepSeconds(0.7f);
  EXPECT_EQ(ProgressText(), "0%");
  app->StepSeconds(1.05f);
  EXPECT_NEAR(Controller()->Progress(), 50, 2);
  app->StepSeconds(1.1f);
  EXPECT_EQ(ProgressText(), "100%");
  EXPECT_TRUE(Controller()->isConfigLoaded());
  // The one-second pause runs before the fade, though the table is long ready.
  app->StepSeconds(0.8f);
  EXPECT_EQ(Active(), 0);
  EXPECT_FALSE(ScreenFader::Instance()->IsBlockingInput());
  // 0.5 + 0.25 + 2 + 1 + 0.2 s in all.
  app->StepSeconds(0.45f);
  EXPECT_EQ(Active(), 6);
}

TEST_F(Loading, LateTableHoldsTheScreenAtOneHundredUntilItArrives) {
  tableReadyAtOnce = false;
  StartLoading();
  app->StepSeconds(8);
  EXPECT_EQ(Active(), 0);
  EXPECT_EQ(ProgressText(), "100%");
  EXPECT_TRUE(Controller()->WaitingForTable());
  ASSERT_TRUE(ready);
  // Parsed on a worker: the flag crosses threads.
  std::thread worker(ready);
  worker.join();
  app->StepSeconds(0.3f);
  EXPECT_EQ(Active(), 6);
}

TEST_F(Loading, TableSlowOnTheWorkersStillHandsOverOnTheSameFrame) {
  // The real table's way: read on a worker, handed back to the main loop, parsed on a worker;
  // here the read stands for a machine too busy to finish it during the loading screen.
  LoadingController::SetTableLoader([](std::function<void()> onReady) {
    engine::Tasks::Run([] { std::this_thread::sleep_for(std::chrono::seconds(1)); },
                       [onReady] { engine::Tasks::Run(onReady); });
  });
  Start(-1);
  testing::RegisterTestScreen(App(), 6, "Home");
  App().Scenes().LoadScene(0);
  app->StepFrames(1);
  // As soon as a table ready at once would allow: 0.5 + 0.25 + 2 + 1 + 0.2 s.
  app->StepSeconds(3.65f);
  EXPECT_EQ(Active(), 0);
  app->StepSeconds(0.45f);
  EXPECT_EQ(Active(), 6);
}

TEST_F(Loading, HomeScreenMissingFromTheBuildLeavesTheLoadingScreenUp) {
  LoadingController::SetTableLoader([](std::function<void()> onReady) { onReady(); });
  Start(-1, {.registerScenes = false});
  // A build with the loading scene alone.
  App().Scenes().Register(
      0,
      [](engine::Node& root) {
        root.Create<LoadingController>();
        root.Create<ScreenFader>();
      },
      "Loading");
  App().Scenes().LoadScene(0);
  app->StepSeconds(6);
  EXPECT_EQ(Active(), 0);
  EXPECT_EQ(ProgressText(), "100%");
}

TEST_F(Loading, PageGrowsOnWideCanvasesAndNeverShrinks) {
  struct Case {
    int width, height;
    float scale;
  };
  // 540x960 gives a 1080-unit canvas; 810x960 gives 1620 units.
  for (Case c : {Case{540, 960, 1.0f}, Case{540, 1200, 1.0f}, Case{810, 960, 1.5f}}) {
    SCOPED_TRACE(c.width);
    TearDown();
    SetUp();
    StartLoading(true, {.width = c.width, .height = c.height});
    app->StepFrames(1);
    engine::Node* page = app->Find("Loading/LoadingPage");
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->LocalScale().x, c.scale, 1e-3f);
  }
}

TEST_F(Loading, CountsItsEntries) {
  StartLoading();
  EXPECT_EQ(Controller()->numofEnterScene(), 1);
  App().Scenes().LoadScene(0);
  app->StepFrames(2);
  EXPECT_EQ(Controller()->numofEnterScene(), 2);
}

}  // namespace
}  // namespace tarvex
