// The input gate: key presses count for their own frame only, and only while input is on.
#include <gtest/gtest.h>

#include "core/InputController.h"
#include "engine/runtime/App.h"

namespace tarvex {
namespace {

TEST(InputGate, BackKeyIsSeenInItsFrameWhileInputIsOn) {
  engine::App app;
  auto* gate = app.SceneRoot().Create<InputController>();
  ASSERT_EQ(InputController::Instance(), gate);
  EXPECT_TRUE(gate->InputEnable());

  struct Seen {
    bool back = false, key = false;
  };
  Seen seen;
  struct Probe : engine::Node {
    Seen* out;
    explicit Probe(Seen* s) : out(s) {}
    void OnUpdate(float) override {
      // The probe stays in the scene after the gate is destroyed at the end of the test, so it has
      // to cope with a null Instance() in that last step.
      if (!InputController::Instance()) return;
      out->back = InputController::Instance()->GetKeyDown(InputController::BackKey);
      out->key = InputController::Instance()->GetKeyDown('z');
    }
  };
  app.SceneRoot().Create<Probe>(&seen);

  app.InjectBack();
  app.Step(app.kFrameTime);
  EXPECT_TRUE(seen.back);
  EXPECT_FALSE(seen.key);
  // Nothing is injected before this step, and the probe overwrites both flags on every update that
  // finds a gate, so a false here is a fresh answer from the gate and not a leftover.
  app.Step(app.kFrameTime);
  EXPECT_FALSE(seen.back) << "a press counts for one frame";

  app.InjectKey('z');
  app.Step(app.kFrameTime);
  EXPECT_TRUE(seen.key);

  gate->SetInputEnable(false);
  app.InjectBack();
  app.Step(app.kFrameTime);
  EXPECT_FALSE(seen.back) << "a switched-off gate reports nothing";

  gate->Destroy();
  app.Step(app.kFrameTime);
  EXPECT_EQ(InputController::Instance(), nullptr);
}

}  // namespace
}  // namespace tarvex
