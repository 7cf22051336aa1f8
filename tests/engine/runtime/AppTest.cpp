/*
 * Drives App frame by frame to pin down its clock, the order of phases within a frame, its quit
 * and pause events, and how it draws and takes input through a Backend. Input is queued, by an
 * Inject call or by the fake backend, and handled in the next Step; RunFor makes as many steps as
 * the given time needs. Nodes, timers, tasks and hooks write to a shared log, so the order itself
 * is compared. The text measuring rules of NullGraphics are checked here too.
 */
#include "engine/runtime/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GameContext.h"
#include "engine/base/Tasks.h"
#include "engine/runtime/NullGraphics.h"
#include "engine/runtime/Timer.h"

namespace tarvex::engine {
namespace {

TEST(AppClock, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  App app;
  app.RunFor(1.0f);
  // One second is 60 steps of kFrameTime.
  EXPECT_EQ(app.FrameCount(), 60);
  app.SetTimeScale(0.25f);
  app.RunFor(1.0f);
  // The scale applies only from the moment it is set: 1 second at full speed plus 1 second at 0.25
  // makes 1.25, while real time reaches 2.
  EXPECT_NEAR(app.Time(), 1.25f, 1e-4f);
  EXPECT_NEAR(app.RealTimeSinceStartup(), 2.0f, 1e-4f);
  EXPECT_NEAR(app.DeltaTime(), App::kFrameTime * 0.25f, 1e-6f);
  EXPECT_NEAR(app.UnscaledDeltaTime(), App::kFrameTime, 1e-6f);
}

TEST(AppClock, InstanceIsTheLiveApp) {
  // The pointer is null before an App is built and again after it is destroyed, so code that runs
  // outside an app's life has to allow for null.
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
  GameContext game;
  GameContext::Scope use(game);
  App app;
  std::vector<std::string> log;
  app.SceneRoot().Create<Phase>(&log);
  app.Scenes().Register(3, [&](Node&) { log.push_back("scene"); });
  auto hook = app.AddFrameHook([&] { log.push_back("hook"); });
  Tasks::RunOnMainThread([&] { log.push_back("task"); });
  // With a delay of 0 the timer fires within the same Step, after the updates. The scene it asks
  // for is not built inside the callback but at the end of the frame, after the late updates.
  Timer::Schedule(nullptr, 0, [&] {
    log.push_back("timer");
    app.Scenes().LoadScene(3);
  });
  auto key = app.onKey.Subscribe([&](const KeyEvent&) { log.push_back("input"); });
  app.InjectKey(1);
  app.Step(App::kFrameTime);
  EXPECT_EQ(
      log, (std::vector<std::string>{"input", "hook", "task", "update", "timer", "late", "scene"}));
  // Resetting the handle takes the hook out. The task and the timer were used up by the first
  // frame, so they add nothing to the second.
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
  // The timer can fire only on a frame, so the time may be off by up to one step of 1/60 second,
  // about 0.017.
  EXPECT_NEAR(app.Time(), 0.5f, 0.02f);
  app.Quit();
  EXPECT_EQ(quits, 1);
}

TEST(AppEvents, PauseNoticesOnlyOnChange) {
  App app;
  std::vector<bool> seen;
  auto s = app.onPause.Subscribe([&](bool p) { seen.push_back(p); });
  app.NotifyPause(true);
  // Repeating the current state reports nothing.
  app.NotifyPause(true);
  app.NotifyPause(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

struct MeasureCase {
  std::string text;
  // Zero sets no limit.
  float maxWidth;
  Vec2 expected;
};

class NullMeasureTest : public ::testing::TestWithParam<MeasureCase> {};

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
    ::testing::Values(MeasureCase{"abcd", 0, {88, 40}},
                      MeasureCase{"\xC3\xA9t\xC3\xA9", 0, {66, 40}},  // "été": three code points
                      MeasureCase{"<color=#ff0000>ab</color>", 0, {44, 40}},
                      MeasureCase{"ab\nabcd", 0, {88, 80}},
                      MeasureCase{"abcdefghij", 100, {100, 120}}));

}  // namespace
}  // namespace tarvex::engine

namespace tarvex::engine {
namespace {

// Records frames and the alpha each filled rectangle was drawn with.
class RecordingGraphics : public NullGraphics {
 public:
  // Keeps only the translation of the transform and the alpha, so a fill is identified by where
  // its node stands, not by its size.
  void FillRect(const Affine& xf, Rect, Color c) override { fills.push_back({xf.tx, xf.ty, c.a}); }
  struct Fill {
    float x, y;
    std::uint8_t alpha;
  };
  std::vector<Fill> fills;
};

// Stands in for a window: it hands over the queued events once, records when a frame begins and is
// presented, and draws into a RecordingGraphics that tests can read.
class FakeBackend : public Backend {
 public:
  bool Open(const WindowOptions&, std::string&) override { return true; }
  bool IsHeadless() const override { return true; }
  void PollEvents(std::vector<InputEvent>& out) override {
    out.insert(out.end(), queued.begin(), queued.end());
    queued.clear();
  }
  Graphics& GetGraphics() override { return graphics; }
  void BeginFrame(Color) override { log.push_back("begin"); }
  void Present() override { log.push_back("present"); }
  Vec2 ScreenSize() const override { return {540, 960}; }
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }

  RecordingGraphics graphics;
  std::vector<InputEvent> queued;
  std::vector<std::string> log;
};

// A square that fills its rectangle with its inherited alpha.
class Square : public Node {
 public:
  using Node::Node;
  void Draw(Graphics& g, const Affine& world, float alpha) override {
    // The cast drops the fraction: an alpha of 0.5 gives 127.5 and is stored as 127, and 0.25
    // gives 63.75, stored as 63.
    g.FillRect(world, LocalRect(), Color{255, 255, 255, static_cast<std::uint8_t>(alpha * 255)});
  }
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
  int clicks = 0;
};

TEST(AppBackend, DrawsTheTreeInOrderWithAlphaPassedDown) {
  // Declared before the app, which is given a pointer to it, so that it is destroyed after the
  // app.
  FakeBackend backend;
  App app(&backend);
  auto* parent = app.SceneRoot().Create<Square>("parent");
  parent->SetLocalPosition({10, 20});
  parent->SetAlpha(0.5f);
  auto* child = parent->Create<Square>("child");
  child->SetLocalPosition({5, 5});
  child->SetAlpha(0.5f);
  auto* hidden = app.SceneRoot().Create<Square>("hidden");
  hidden->SetActive(false);
  app.Step(App::kFrameTime);
  EXPECT_EQ(backend.log, (std::vector<std::string>{"begin", "present"}));
  ASSERT_EQ(backend.graphics.fills.size(), 2u);
  EXPECT_EQ(backend.graphics.fills[0].x, 10);
  EXPECT_EQ(backend.graphics.fills[0].alpha, 127);
  // Parents are drawn before their children. The child stands at 10 + 5 and 20 + 5, its alpha is
  // 0.5 × 0.5, and the inactive node leaves no fill.
  EXPECT_EQ(backend.graphics.fills[1].x, 15);
  EXPECT_EQ(backend.graphics.fills[1].y, 25);
  EXPECT_EQ(backend.graphics.fills[1].alpha, 63);
}

TEST(AppBackend, BackendEventsTakeTheSamePathAsInjectedOnes) {
  FakeBackend backend;
  App app(&backend);
  auto* button = app.SceneRoot().Create<Square>("button");
  button->SetRaycastTarget(true);
  button->SetLocalPosition({100, 100});
  int quits = 0;
  Vec2 resized;
  auto q = app.onQuit.Subscribe([&] { ++quits; });
  auto r = app.onResize.Subscribe([&](Vec2 s) { resized = s; });
  // One Step handles all four events. The press and release at the button's position make a single
  // click, and the new size reaches both the subscriber and the scene layer.
  backend.queued = {{InputEvent::Kind::PointerDown, {100, 100}, 0, 0, {}, {}},
                    {InputEvent::Kind::PointerUp, {100, 100}, 0, 0, {}, {}},
                    {InputEvent::Kind::Resize, {1080, 2400}, 0, 0, {}, {}},
                    {InputEvent::Kind::Quit, {}, 0, 0, {}, {}}};
  app.Step(App::kFrameTime);
  EXPECT_EQ(button->clicks, 1);
  EXPECT_EQ(resized, (Vec2{1080, 2400}));
  EXPECT_EQ(app.SceneRoot().Size(), (Vec2{1080, 2400}));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace tarvex::engine
