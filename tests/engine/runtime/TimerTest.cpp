/*
 * Checks scheduled one-shot calls and the Corvane::Timer stopwatch, both driven by an App that the
 * tests step by hand. Scheduled calls are observed through counters and a list of the order they
 * ran in. The stopwatch tests reuse the same fixture and run once per clock, on game time and on
 * real time.
 */
#include "engine/runtime/Timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/App.h"
#include "engine/runtime/CorvaneTimer.h"

namespace tarvex::engine {
namespace {

class TimerTest : public testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(App::kFrameTime);
  }
  App app;
};

TEST_F(TimerTest, ScheduleRunsOnceAfterTheDelayInGameTime) {
  Node* owner = app.SceneRoot().Create<Node>("owner");
  int runs = 0;
  Timer::Schedule(owner, 1.0f, [&] { ++runs; });
  // One frame short of the 60 that make up a second.
  Frames(59);
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
  Frames(120);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, ScheduleFollowsTheTimeScale) {
  int runs = 0;
  app.SetTimeScale(0.5f);
  // A null owner ties the call to no node. At half speed, one second of game time takes 120
  // frames.
  Timer::Schedule(nullptr, 1.0f, [&] { ++runs; });
  Frames(119);
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
  app.SetTimeScale(0);
  Timer::Schedule(nullptr, 0.1f, [&] { ++runs; });
  Frames(600);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, NeverRunsOnceItsOwnerIsDestroyed) {
  Node* owner = app.SceneRoot().Create<Node>("owner");
  Node* child = owner->Create<Node>("child");
  int runs = 0;
  // Destroyed in the frame the call falls due, just before it: the call must not slip through.
  Timer::Schedule(nullptr, 0.5f, [&] { owner->Destroy(); });
  // Owned by the child, so destroying its parent must drop this call as well.
  Timer::Handle h = Timer::Schedule(child, 0.5f, [&] { ++runs; });
  Frames(120);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(h.Pending());
  EXPECT_EQ(app.Timers().Count(), 0u);
}

TEST_F(TimerTest, CancelledCallsDoNotRunAndDueCallsRunInDueOrder) {
  std::vector<int> order;
  Timer::Handle cancelled = Timer::Schedule(nullptr, 0.2f, [&] { order.push_back(0); });
  Timer::Schedule(nullptr, 0.3f, [&] { order.push_back(3); });
  Timer::Schedule(nullptr, 0.1f, [&] { order.push_back(1); });
  Timer::Schedule(nullptr, 0.2f, [&] { order.push_back(2); });
  EXPECT_TRUE(cancelled.Pending());
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.Pending());
  // One step makes all the calls due together, so their order has to come from the due times and
  // not from the order of scheduling.
  app.Step(1.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimerTest, ACallScheduledFromACallWaitsForTheNextFrame) {
  int runs = 0;
  Timer::Schedule(nullptr, 0, [&] {
    ++runs;
    // Were this picked up in the same pass, a zero-delay call that reschedules itself could keep a
    // frame from ever ending.
    Timer::Schedule(nullptr, 0, [&] { ++runs; });
  });
  app.Step(App::kFrameTime);
  EXPECT_EQ(runs, 1);
  app.Step(App::kFrameTime);
  EXPECT_EQ(runs, 2);
}

struct StopwatchCase {
  bool realTime;
};

// TimerTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StopwatchTest : public TimerTest, public testing::WithParamInterface<StopwatchCase> {
 protected:
  void Seconds(float s) { app.RunFor(s); }
};

TEST_P(StopwatchTest, PauseKeepsTheTimeForTheNextStart) {
  // Game time runs at half speed: only the real-time watch ignores it.
  app.SetTimeScale(0.5f);
  float rate = GetParam().realTime ? 1.0f : 0.5f;
  Corvane::Timer t(GetParam().realTime);
  t.Start();
  Seconds(3);
  t.Pause();
  EXPECT_FALSE(t.IsRunning());
  Seconds(2);
  t.Start();
  Seconds(1);
  // Running time is 3 + 1 s and the 2 s pause is left out: 4 on real time, 2 on game time.
  EXPECT_NEAR(t.Elapsed(), 4 * rate, 1e-3f);
}

TEST_P(StopwatchTest, StopThenStartCountsFromZero) {
  Corvane::Timer t(GetParam().realTime);
  t.Start();
  Seconds(3);
  t.Stop();
  EXPECT_NEAR(t.Elapsed(), 3, 1e-3f);
  Seconds(2);
  EXPECT_NEAR(t.Elapsed(), 3, 1e-3f);
  // Stop leaves the reading at 3 until this Start, which clears it; after Pause, Start would carry
  // on from it.
  t.Start();
  EXPECT_NEAR(t.Elapsed(), 0, 1e-3f);
  Seconds(1);
  EXPECT_NEAR(t.Elapsed(), 1, 1e-3f);
}

TEST_P(StopwatchTest, OffsetResetAndRestart) {
  Corvane::Timer t(GetParam().realTime, 5);
  t.Start();
  Seconds(1);
  EXPECT_NEAR(t.Elapsed(), 6, 1e-3f);
  t.Reset();
  EXPECT_FALSE(t.IsRunning());
  // The offset made the first reading 5 + 1 = 6, but Reset goes to 0 and not back to 5.
  EXPECT_EQ(t.Elapsed(), 0.0f);
  t.Start();
  Seconds(1);
  // Restart clears the second counted so far and keeps the watch running, so no Start is needed.
  t.Restart();
  Seconds(0.5f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, StopwatchTest,
                         testing::Values(StopwatchCase{false}, StopwatchCase{true}));

}  // namespace
}  // namespace tarvex::engine
