#include "engine/runtime/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Tasks.h"
#include "engine/runtime/NullGraphics.h"
#include "engine/runtime/Timer.h"

namespace tarvex::engine {
namespace {

TEST(AppClock, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  App app;
  app.RunFor(1.0f);
  EXPECT_EQ(app.FrameCount(), 60);
  app.SetTimeScale(0.25f);
  app.RunFor(1.0f);
  EXPECT_NEAR(app.Time(), 1.25f, 1e-4f);
  EXPECT_NEAR(app.RealTimeSinceStartup(), 2.0f, 1e-4f);
  EXPECT_NEAR(app.DeltaTime(), App::kFrameTime * 0.25f, 1e-6f);
  EXPECT_NEAR(app.UnscaledDeltaTime(), App::kFrameTime, 1e-6f);
}

TEST(AppClock, InstanceIsTheLiveApp) {
  EXPECT_EQ(App::Instance(), nullptr);
  {
    App app;
    EXPECT_EQ(App::Instance(), &app);
  }
  EXPECT_EQ(App::Instance(), nullptr);
}

// Logs its own update and late update between the app's phases.
class Phase : public Node {
 public:
  explicit Phase(std::vector<std::string>* log) : log_(log) {}
  void OnUpdate(float) override { log_->push_back("update"); }
  void OnLateUpdate(float) override { log_->push_back("late"); }

 private:
  std::vector<std::string>* log_;
};

TEST(AppFrame, PhasesRunInOrder) {
  Tasks::ResetForTest();
  App app;
  std::vector<std::string> log;
  app.SceneRoot().Create<Phase>(&log);
  app.Scenes().Register(3, [&](Node&) { log.push_back("scene"); });
  auto hook = app.AddFrameHook([&] { log.push_back("hook"); });
  Tasks::RunOnMainThread([&] { log.push_back("task"); });
  Timer::Schedule(nullptr, 0, [&] {
    log.push_back("timer");
    app.Scenes().LoadScene(3);
  });
  auto key = app.onKey.Subscribe([&](const KeyEvent&) { log.push_back("input"); });
  app.InjectKey(1);
  app.Step(App::kFrameTime);
  EXPECT_EQ(
      log, (std::vector<std::string>{"input", "hook", "task", "update", "timer", "late", "scene"}));
  hook.Reset();
  log.clear();
  app.Step(App::kFrameTime);
  EXPECT_EQ(log, (std::vector<std::string>{}));  // the scene change removed the Phase node
}

TEST(AppEvents, QuitIsAnnouncedOnceAndEndsRun) {
  App app;
  int quits = 0;
  auto s = app.onQuit.Subscribe([&] { ++quits; });
  Timer::Schedule(nullptr, 0.5f, [&] { app.Quit(); });
  app.Run();  // logic-only: a virtual clock, so this returns at once
  EXPECT_EQ(quits, 1);
  EXPECT_NEAR(app.Time(), 0.5f, 0.02f);
  app.Quit();
  EXPECT_EQ(quits, 1);
}

TEST(AppEvents, PauseNoticesOnlyOnChange) {
  App app;
  std::vector<bool> seen;
  auto s = app.onPause.Subscribe([&](bool p) { seen.push_back(p); });
  app.NotifyPause(true);
  app.NotifyPause(true);
  app.NotifyPause(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

struct MeasureCase {
  std::string text;
  float maxWidth;
  Vec2 expected;
};

class NullMeasureTest : public testing::TestWithParam<MeasureCase> {};

TEST_P(NullMeasureTest, MeasuresCodePointsAndLines) {
  NullGraphics g;
  TextStyle style;
  style.size = 40;
  Vec2 m = g.MeasureText(GetParam().text, style, GetParam().maxWidth);
  EXPECT_NEAR(m.x, GetParam().expected.x, 1e-3f) << GetParam().text;
  EXPECT_NEAR(m.y, GetParam().expected.y, 1e-3f) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NullMeasureTest,
    testing::Values(MeasureCase{"abcd", 0, {88, 40}},
                    MeasureCase{"\xC3\xA9t\xC3\xA9", 0, {66, 40}},  // "été": three code points
                    MeasureCase{"<color=#ff0000>ab</color>", 0, {44, 40}},
                    MeasureCase{"ab\nabcd", 0, {88, 80}},
                    MeasureCase{"abcdefghij", 100, {100, 120}}));

}  // namespace
}  // namespace tarvex::engine
