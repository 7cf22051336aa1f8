/*
 * Checks scene switching by stepping a whole App one fixed frame at a time. The fixture registers
 * three builders; each notes its index in built and puts one Counter under the root it is handed.
 * Tests request a load, step frames, then read the result from built, the shared destroyed counter
 * and the nodes found by name.
 */
#include "engine/runtime/SceneManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"

namespace tarvex::engine {
namespace {

class Counter : public Node {
 public:
  using Node::Node;
  void OnUpdate(float) override { ++updates; }
  // Writes through the pointer, so destroyed must be set before the node can die; the code here
  // does that right after Create.
  void OnDestroy() override { ++*destroyed; }
  int updates = 0;
  int* destroyed = nullptr;
};

class SceneManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int index : {0, 1, 2}) {
      // index is copied because the loop variable is long gone when a load runs this builder.
      app.Scenes().Register(index, [this, index](Node& root) {
        built.push_back(index);
        auto* c = root.Create<Counter>("scene" + std::to_string(index));
        c->destroyed = &destroyed;
      });
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(App::kFrameTime);
  }

  std::vector<int> built;
  int destroyed = 0;  // outlives the app, which tears the tree down
  App app;
};

TEST_F(SceneManagerTest, LoadSceneTakesEffectAtTheFrameBoundary) {
  std::vector<int> loaded;
  auto sub = app.Scenes().onSceneLoaded.Subscribe([&](int i) { loaded.push_back(i); });
  app.Scenes().LoadScene(1);
  // -1 means that no scene is active yet: the request alone neither builds nor switches.
  EXPECT_EQ(app.Scenes().activeSceneIndex(), -1);
  EXPECT_TRUE(built.empty());
  Frames(1);
  EXPECT_EQ(built, (std::vector<int>{1}));
  EXPECT_EQ(app.Scenes().activeSceneIndex(), 1);
  EXPECT_NE(app.SceneRoot().Find("scene1"), nullptr);
  app.Scenes().LoadScene(2);
  Frames(1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(app.SceneRoot().Find("scene1"), nullptr);
  EXPECT_NE(app.SceneRoot().Find("scene2"), nullptr);
  EXPECT_EQ(loaded, (std::vector<int>{1, 2}));
}

TEST_F(SceneManagerTest, UnknownIndexIsRefusedAndTheSceneStays) {
  app.Scenes().LoadScene(0);
  Frames(1);
  app.Scenes().LoadScene(42);
  EXPECT_EQ(app.Scenes().LoadSceneAsync(42), nullptr);
  // Several frames, so that a load wrongly queued by either call would have time to show.
  Frames(3);
  EXPECT_EQ(app.Scenes().activeSceneIndex(), 0);
  EXPECT_EQ(built, (std::vector<int>{0}));
}

TEST_F(SceneManagerTest, AsyncActivationWaitsUntilAllowed) {
  app.Scenes().LoadScene(0);
  Frames(1);
  auto op = app.Scenes().LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  op->setAllowSceneActivation(false);
  int completions = 0;
  auto sub = op->completed.Subscribe([&] { ++completions; });
  Frames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(app.Scenes().activeSceneIndex(), 0);
  // The old scene keeps running meanwhile.
  auto* old = static_cast<Counter*>(app.SceneRoot().Find("scene0"));
  ASSERT_NE(old, nullptr);
  // At least 30 rather than exactly 30, as the frame that built the scene may have updated it too.
  EXPECT_GE(old->updates, 30);
  op->setAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(app.Scenes().activeSceneIndex(), 1);
}

TEST_F(SceneManagerTest, AnAllowedAsyncLoadStillTakesAFrameOfItsOwn) {
  auto op = app.Scenes().LoadSceneAsync(2);
  // The first frame only gets the load to 0.9; activation comes in the second, even though nothing
  // holds it back.
  Frames(1);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  Frames(1);
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneManagerTest, SurvivorsKeepTheirStateAcrossLoads) {
  app.Scenes().LoadScene(0);
  Frames(1);
  auto* keep = app.SceneRoot().Create<Counter>("keep");
  keep->destroyed = &destroyed;
  keep->DontDestroyOnLoad();
  keep->SetLocalPosition({0, 0});
  auto move = DOLocalMoveX(*keep, 100, 1.0f);
  move->SetEase(Ease::Linear);
  Frames(30);
  int updatesBefore = keep->updates;
  // The tween needs 60 frames: 30 before the load and 30 after it. x reaches 100 only if the load
  // neither stops nor restarts it.
  app.Scenes().LoadScene(1);
  Frames(30);
  EXPECT_EQ(app.PersistentRoot().Find("keep"), keep);
  // An exact count: the survivor misses no update in the frame that swaps the scenes.
  EXPECT_EQ(keep->updates, updatesBefore + 30);
  EXPECT_NEAR(keep->LocalPosition().x, 100, 1e-3f);  // its tween ran on
  EXPECT_EQ(destroyed, 1);                           // only the old scene's node went
}

TEST_F(SceneManagerTest, TweensOfTheOldSceneDieWithIt) {
  app.Scenes().LoadScene(0);
  Frames(1);
  bool completed = false;
  auto t = DOFade(*app.SceneRoot().Find("scene0"), 0, 1.0f);
  t->OnComplete([&] { completed = true; });
  app.Scenes().LoadScene(1);
  // 90 frames outlast the one-second fade, so a tween still running would have completed by now.
  Frames(90);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t->IsActive());
}

}  // namespace
}  // namespace tarvex::engine
