/*
 * Checks the easing curves, then single tweens driven by a stepped App: timing, delays, loops,
 * time scales, jumps, kills and the helpers for nodes. Most tests animate the fixture's value with
 * linear easing, which makes the expected number a plain fraction of elapsed time. The App
 * advances the tweens on each Step, 60 frames to a second, while Goto, Complete and Kill(true) act
 * on the value at once.
 */
#include "engine/runtime/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/App.h"
#include "engine/runtime/Ease.h"
#include "engine/runtime/NodeTweens.h"

namespace tarvex::engine {
namespace {

// t is the fraction of the duration that has passed and expected the eased fraction of the way.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, MatchesTheStandardCurve) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
}

constexpr float kPi = 3.14159265358979f;
const float kS = 1.70158f;

INSTANTIATE_TEST_SUITE_P(
    Samples, EaseTest,
    testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
        EaseCase{Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        EaseCase{Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutQuart, 0.25f, 0.03125f},
        EaseCase{Ease::InOutQuart, 0.75f, 0.96875f},
        EaseCase{Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        EaseCase{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        EaseCase{Ease::InBack, 0.5f, (kS + 1) * 0.125f - kS * 0.25f},
        EaseCase{Ease::OutBack, 0.5f, 1 + (kS + 1) * -0.125f + kS * 0.25f},
        EaseCase{Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        EaseCase{Ease::OutBounce, 0.5f, 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
        EaseCase{Ease::OutBounce, 0.9f, 7.5625f * std::pow(0.9f - 2.25f / 2.75f, 2.0f) + 0.9375f}));

TEST(EaseEnds, EveryCurveRunsFromZeroToOne) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                 Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutQuart, Ease::InExpo,
                 Ease::OutCirc, Ease::InBack, Ease::OutBack, Ease::OutBounce}) {
    // Exact, not near: a plain power of two for InExpo would give 2^-10 at 0, and a tween would
    // then not start at its start value.
    EXPECT_EQ(EaseValue(e, 0), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(EaseValue(e, 1), 1.0f) << static_cast<int>(e);
  }
}

class TweenFixture : public testing::Test {
 protected:
  // Sets no ease, so a test that checks values midway has to ask for Linear itself.
  TweenPtr Value(float to, float duration) {
    return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(App::kFrameTime);
  }

  App app;
  float value = 0;
};

TEST_F(TweenFixture, ReachesItsEndExactlyAtItsDuration) {
  auto t = Value(10, 1.0f);
  t->SetEase(Ease::Linear);
  int completions = 0;
  t->OnComplete([&] { ++completions; });
  Frames(30);
  EXPECT_NEAR(value, 5, 1e-3f);
  EXPECT_TRUE(t->IsActive());
  Frames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t->IsActive());
  // Frames past the end must not complete it a second time.
  Frames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, DelayPostponesTheStartAndTheStartValueIsReadLate) {
  auto t = Value(10, 0.5f);
  t->SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(15);
  value = 4;  // changed during the delay: the tween starts from here
  Frames(15);
  // The delay is just over. The wide margin allows for one frame of movement, 6/30 = 0.2, should
  // rounding end the delay a frame early.
  EXPECT_NEAR(value, 4, 0.25f);
  Frames(15);
  // Halfway from 4 to 10. A start value read at creation would give 5.
  EXPECT_NEAR(value, 7, 1e-3f);
  Frames(15);
  EXPECT_EQ(value, 10.0f);
}

struct LoopCase {
  LoopType type;
  float at;  // seconds
  float expected;
};

// The fixture already has testing::Test as its base, so only the parameter interface is added.
class LoopTest : public TweenFixture, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValueFollowsTheLoopShape) {
  const LoopCase& c = GetParam();
  auto t = Value(10, 1.0f);
  t->SetEase(Ease::Linear).SetLoops(3, c.type);
  // Rounds to whole frames, so a product just below an integer does not lose one.
  Frames(static_cast<int>(std::lround(c.at * 60)));
  EXPECT_NEAR(value, c.expected, 1e-3f);
}

// Three loops of one second from 0 to 10. At 1.25 s Restart is a quarter into its second play,
// 2.5, while Yoyo is a quarter of the way back, 7.5. At 3.5 s both are over and rest at 10, since
// the third Yoyo play runs forward again.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    testing::Values(LoopCase{LoopType::Restart, 0.5f, 5}, LoopCase{LoopType::Restart, 1.25f, 2.5f},
                    LoopCase{LoopType::Restart, 2.75f, 7.5f}, LoopCase{LoopType::Restart, 3.5f, 10},
                    LoopCase{LoopType::Yoyo, 1.25f, 7.5f}, LoopCase{LoopType::Yoyo, 2.0f, 0},
                    LoopCase{LoopType::Yoyo, 2.5f, 5}, LoopCase{LoopType::Yoyo, 3.5f, 10}));

TEST_F(TweenFixture, EndlessYoyoNeverCompletes) {
  auto t = Value(10, 0.5f);
  t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  bool completed = false;
  t->OnComplete([&] { completed = true; });
  // 615 frames are 10.25 s: 20 loops of 0.5 s, then half of a forward one, hence 5. The margin is
  // looser because rounding adds up over so many steps.
  Frames(60 * 10 + 15);
  EXPECT_TRUE(t->IsActive());
  EXPECT_FALSE(completed);
  EXPECT_NEAR(value, 5, 1e-2f);
  EXPECT_EQ(t->CompletedLoops(), 20);
}

TEST_F(TweenFixture, TimeScaleZeroFreezesAndOneResumesFromTheSamePoint) {
  auto t = Value(10, 1.0f);
  t->SetEase(Ease::Linear);
  Frames(30);
  float frozenAt = value;
  t->SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(value, frozenAt);
  // The tween's own clock stands still as well, so 15 more frames lead to 0.75 s and 7.5.
  EXPECT_NEAR(t->Elapsed(), 0.5f, 1e-4f);
  t->SetTimeScale(1);
  Frames(15);
  EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenFixture, AppTimeScaleSlowsTweensUnlessTheyUseUnscaledTime) {
  float other = 0;
  auto scaled = Value(10, 1.0f);
  scaled->SetEase(Ease::Linear);
  auto unscaled = Tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 10, 1.0f);
  unscaled->SetEase(Ease::Linear).SetUnscaledTime(true);
  app.SetTimeScale(0.5f);
  // Half a second of frames is 0.25 s of game time for the scaled tween and the full 0.5 s for the
  // other.
  Frames(30);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  EXPECT_NEAR(other, 5, 1e-3f);
}

TEST_F(TweenFixture, GotoCompleteAndKill) {
  std::vector<std::string> calls;
  auto t = Value(10, 1.0f);
  t->SetEase(Ease::Linear).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
    calls.push_back("kill");
  });
  // Without a second argument, Goto sets the value and leaves the tween paused.
  t->Goto(0.25f);
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  EXPECT_FALSE(t->IsPlaying());
  Frames(30);
  EXPECT_NEAR(value, 2.5f, 1e-4f);  // stays paused
  // With true it plays on: 0.5 s plus 15 frames is 0.75 s.
  t->Goto(0.5f, true);
  Frames(15);
  EXPECT_NEAR(value, 7.5f, 1e-3f);
  // Complete moves to the end without a step, then reports completion before the kill.
  t->Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_FALSE(t->IsActive());

  value = 0;
  calls.clear();
  auto k = Value(10, 1.0f);
  k->OnComplete([&] { calls.push_back("complete"); }).OnKill([&] { calls.push_back("kill"); });
  Frames(6);
  // This tween has the default ease, so the value is noted rather than computed.
  float at = value;
  k->Kill();
  Frames(60);
  EXPECT_EQ(value, at);
  EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));

  value = 0;
  calls.clear();
  auto kc = Value(10, 1.0f);
  kc->OnComplete([&] { calls.push_back("complete"); });
  // Kill(true) finishes the tween first, so the end value and the completion callback arrive
  // although no frame has run.
  kc->Kill(true);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenFixture, DestroyingTheOwnerKillsItsTweensWithoutCallbacks) {
  Node* owner = app.SceneRoot().Create<Node>("owner");
  bool anyCallback = false;
  auto t = DOLocalMoveX(*owner, 100, 1.0f);
  // OnKill is watched too: unlike a call to Kill, the death of the owner must not run even that
  // one.
  t->OnComplete([&] { anyCallback = true; }).OnKill([&] { anyCallback = true; }).OnUpdate([&] {
    anyCallback = true;
  });
  auto fade = DOFade(*owner, 0, 0.1f);
  fade->OnComplete([&] { anyCallback = true; });
  owner->Destroy();  // the fade would finish in this very frame
  Frames(60);
  EXPECT_FALSE(anyCallback);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(fade->IsActive());
  EXPECT_EQ(app.Tweens().Count(), 0u);
}

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweensWhileTheManagerSteps) {
  float a = 0, b = 0, c = 0;
  // Declared ahead of ta, whose callback captures it by reference, and filled in before the first
  // step can run that callback.
  TweenPtr tb;
  TweenPtr ta = Tween::To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 0.05f);
  ta->OnComplete([&] {
    tb->Kill();
    // The returned pointer is dropped, so c reaches 1 only if the manager keeps the new tween
    // alive, even though it was added in the middle of a step.
    Tween::To<float>([&] { return c; }, [&](float v) { c = v; }, 1, 0.05f);
  });
  tb = Tween::To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1.0f);
  // Three frames are 0.05 s, which completes ta and so kills tb within the same step.
  Frames(3);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FALSE(tb->IsActive());
  float bAtKill = b;
  Frames(10);
  EXPECT_EQ(b, bAtKill);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(TweenFixture, NodeHelpersReachTheirTargets) {
  Node* n = app.SceneRoot().Create<Node>("n");
  Node* holder = app.SceneRoot().Create<Node>("holder");
  holder->SetLocalPosition({100, 100});
  holder->SetLocalScale(2.0f);
  Node* child = holder->Create<Node>("child");
  // The target is in world space. The holder sits at 100 with scale 2, so the child's local x must
  // end at (300 - 100) / 2 = 100.
  DOMove(*child, {300, 400}, 0.5f);
  DORotate(*n, 90, 0.5f);
  DOScale(*n, 2.0f, 0.5f);
  DOFade(*n, 0.25f, 0.5f);
  Color color = Color::White();
  DOColor(
      *n, [&] { return color; }, [&](Color c) { color = c; }, Color{0, 100, 200, 50}, 0.5f);
  Frames(30);
  EXPECT_NEAR(child->WorldPosition().x, 300, 1e-2f);
  EXPECT_NEAR(child->WorldPosition().y, 400, 1e-2f);
  EXPECT_NEAR(child->LocalPosition().x, 100, 1e-2f);
  EXPECT_EQ(n->LocalRotation(), 90.0f);
  EXPECT_EQ(n->LocalScale(), (Vec2{2, 2}));
  EXPECT_EQ(n->Alpha(), 0.25f);
  EXPECT_EQ(color, (Color{0, 100, 200, 50}));
}

TEST_F(TweenFixture, RelativeTweenAddsToTheStartValue) {
  value = 3;
  auto t = Value(10, 0.5f);
  // Makes 10 a distance instead of a target: 3 + 10 = 13.
  t->SetRelative();
  Frames(30);
  EXPECT_EQ(value, 13.0f);
}

// Back curves give factors outside 0 to 1, so channels must be clamped: 255 * 1.2 = 306 becomes
// 255, and 10 - 0.2 * 190 = -28 becomes 0.
TEST(ColorLerp, OvershootingEasesStayInRange) {
  EXPECT_EQ(Lerp(Color{0, 0, 0, 0}, Color{255, 255, 255, 255}, 1.2f), (Color{255, 255, 255, 255}));
  EXPECT_EQ(Lerp(Color{10, 10, 10, 10}, Color{200, 200, 200, 200}, -0.2f), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace tarvex::engine
