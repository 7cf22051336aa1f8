/*
 * Plays sequences of tweens and callbacks through a stepped App and compares both the animated
 * floats and the order of events. Track makes a child tween that logs its name on completion, and
 * Note makes a callback that logs a name, so one shared log shows how child ends and callbacks
 * interleave. Once a child is added to a Sequence, its place on the sequence's timeline decides
 * when it plays.
 */
#include "engine/runtime/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/App.h"

namespace tarvex::engine {
namespace {

class SequenceTest : public testing::Test {
 protected:
  // Linear easing keeps expected values proportional to time. v is held by reference and must
  // outlive the tween's run, while name is copied into the callback.
  TweenPtr Track(float& v, float to, float duration, const std::string& name) {
    auto t = Tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, duration);
    t->SetEase(Ease::Linear).OnComplete([this, name] { log.push_back(name); });
    return t;
  }
  Tween::Callback Note(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(App::kFrameTime);
  }

  App app;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTimeOrder) {
  float a = 0, b = 0, c = 0, d = 0;
  auto s = Sequence::Create();
  // The timeline: a runs 0 to 0.5 and b joins it at 0, ending at 0.25; the interval lasts until
  // 0.75; c runs 0.75 to 1.25. Insert places d at 0.1 to 0.2 and a callback at 0.6 without moving
  // the rest.
  s->AppendCallback(Note("start"))
      .Append(Track(a, 1, 0.5f, "a"))
      .Join(Track(b, 1, 0.25f, "b"))
      .AppendInterval(0.25f)
      .AppendCallback(Note("after interval"))
      .Append(Track(c, 1, 0.5f, "c"))
      .Insert(0.1f, Track(d, 1, 0.1f, "d"))
      .InsertCallback(0.6f, Note("at 0.6"));
  s->OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s->Duration(), 1.25f);

  Frames(9);  // 0.15 s
  // At 0.15 s a is at 0.15/0.5 = 0.3, b at 0.15/0.25 = 0.6 and d at 0.05/0.1 = 0.5.
  EXPECT_NEAR(a, 0.3f, 1e-3f);
  EXPECT_NEAR(b, 0.6f, 1e-3f);
  EXPECT_NEAR(d, 0.5f, 1e-3f);
  EXPECT_EQ(c, 0.0f);
  Frames(36);  // 0.75 s
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  // c starts at this very moment, so rounding may already have moved it a hair.
  EXPECT_NEAR(c, 0.0f, 1e-3f);
  Frames(30);  // 1.25 s
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "d", "b", "a", "at 0.6", "after interval", "c",
                                           "sequence"}));
}

TEST_F(SequenceTest, OneHugeStepStillGivesEveryChildItsEndInTimeOrder) {
  float a = 0, b = 0;
  auto s = Sequence::Create();
  s->Append(Track(a, 5, 0.3f, "a")).AppendCallback(Note("between")).Append(Track(b, 7, 0.3f, "b"));
  s->InsertCallback(0.1f, Note("early"));
  // One step covers the whole 0.6 s. Events must still come by timeline position: "early" at 0.1
  // was added last but runs first, and "between" shares 0.3 with the end of a and follows it.
  app.Step(5.0f);
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 7.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "between", "b"}));
  EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, ChainedTweensOnOneValueStartWhereThePreviousEnded) {
  float v = 0;
  auto s = Sequence::Create();
  s->Append(Track(v, 10, 0.5f, "up")).Append(Track(v, 4, 0.5f, "down"));
  // 0.75 s is halfway through "down": from 10 to 4 gives 7. Had the second child read its start
  // value when it was created, it would run from 0 and give 2.
  Frames(45);
  EXPECT_NEAR(v, 7, 1e-3f);
  Frames(15);
  EXPECT_EQ(v, 4.0f);
}

TEST_F(SequenceTest, PrependShiftsTheRest) {
  float a = 0, b = 0;
  auto s = Sequence::Create();
  // Prepend puts b at 0 to 0.5 and moves a to 0.5 to 1.0, so a has not moved when b ends.
  s->Append(Track(a, 1, 0.5f, "a")).Prepend(Track(b, 1, 0.5f, "b"));
  Frames(30);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(a, 0.0f);
  Frames(30);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
  float v = 0;
  auto s = Sequence::Create();
  s->AppendCallback(Note("begin")).Append(Track(v, 10, 0.5f, "v"));
  s->SetLoops(3, LoopType::Restart);
  Frames(30);  // the second play has just begun: back at the start
  EXPECT_NEAR(v, 0, 1e-3f);
  Frames(15);
  EXPECT_NEAR(v, 5, 1e-3f);
  // 90 frames in all are 1.5 s, three plays of 0.5 s. The last play leaves the value at its end.
  Frames(45);
  EXPECT_EQ(v, 10.0f);
  EXPECT_FALSE(s->IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "v", "begin", "v", "begin", "v"}));
}

TEST_F(SequenceTest, YoyoPlaysBackwards) {
  float v = 0;
  auto s = Sequence::Create();
  s->Append(Track(v, 10, 0.5f, "v"));
  s->SetLoops(2, LoopType::Yoyo);
  // 0.75 s is one play forward and 0.25 s back, half of the way down from 10.
  Frames(45);
  EXPECT_NEAR(v, 5, 1e-3f);
  Frames(15);
  EXPECT_EQ(v, 0.0f);
}

TEST_F(SequenceTest, YoyoOverChainedTweensOnOneValueRetracesTheLaterOneFirst) {
  float v = 0;
  auto s = Sequence::Create();
  s->Append(Track(v, 10, 0.5f, "up")).Append(Track(v, 4, 0.5f, "down"));
  s->SetLoops(2, LoopType::Yoyo);
  Frames(75);  // a quarter of a second back into "down"
  EXPECT_NEAR(v, 7, 1e-3f);
  // 1.75 s is 0.75 s into the way back, which is position 0.25 on the timeline, halfway through
  // "up". Each child has to keep the start value of its first run for this to give 5.
  Frames(30);
  EXPECT_NEAR(v, 5, 1e-3f) << "now back in \"up\"";
  Frames(15);
  EXPECT_EQ(v, 0.0f);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesTheWholeSequence) {
  float v = 0;
  auto s = Sequence::Create();
  s->Append(Track(v, 10, 1.0f, "v"));
  Frames(30);
  s->SetTimeScale(0);
  // The frozen second must not count: v stays at 5 and needs the full remaining 30 frames
  // afterwards.
  Frames(60);
  EXPECT_NEAR(v, 5, 1e-3f);
  s->SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(v, 10.0f);
}

TEST_F(SequenceTest, CompleteRunsRemainingCallbacksAndKillSkipsThem) {
  float v = 0;
  auto s = Sequence::Create();
  s->Append(Track(v, 10, 1.0f, "v")).AppendCallback(Note("end"));
  Frames(6);
  // Complete works at once, without a step, and runs the child's own completion before the
  // callback placed after it.
  s->Complete();
  EXPECT_EQ(v, 10.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"v", "end"}));

  log.clear();
  float w = 0;
  auto k = Sequence::Create();
  k->Append(Track(w, 10, 1.0f, "w")).AppendCallback(Note("end"));
  Frames(6);
  k->Kill();
  // Far longer than the second the sequence had left, so a late callback would show in the log.
  Frames(120);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(w, 10.0f);
}

TEST_F(SequenceTest, GotoSkipsTheCallbacksItJumpsOver) {
  float v = 0;
  auto s = Sequence::Create();
  s->AppendCallback(Note("emit 0")).AppendInterval(0.5f).AppendCallback(Note("emit 1"));
  s->Append(Track(v, 1, 0.5f, "v")).AppendCallback(Note("emit 2"));
  // 0.75 lies past "emit 0" and "emit 1" and halfway through v, which runs 0.5 to 1.0. The value
  // is set at once; the true argument lets the sequence play on, so only what lies ahead is logged
  // later.
  s->Goto(0.75f, true);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  app.RunFor(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"v", "emit 2"}));
}

TEST_F(SequenceTest, ChildLinkedToADestroyedNodeIsSkippedQuietly) {
  Node* owner = app.SceneRoot().Create<Node>("owner");
  float v = 0, after = 0;
  auto child = Track(v, 10, 0.5f, "v");
  child->SetLink(owner);
  auto s = Sequence::Create();
  s->Append(child).Append(Track(after, 1, 0.5f, "after"));
  Frames(6);
  // Destroyed 0.1 s in, with the child halfway through nothing but its first fifth. The child's
  // completion stays silent, and the sequence still goes on to the next one.
  owner->Destroy();
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
  EXPECT_EQ(after, 1.0f);
}

TEST_F(SequenceTest, ATweenCannotJoinTwoSequences) {
  float v = 0;
  auto t = Track(v, 1, 0.5f, "v");
  auto first = Sequence::Create();
  auto second = Sequence::Create();
  first->Append(t);
  // The second Append is refused: the tween stays with its first sequence and adds no length to
  // the other.
  second->Append(t);
  EXPECT_FLOAT_EQ(second->Duration(), 0.0f);
  EXPECT_FLOAT_EQ(first->Duration(), 0.5f);
}

}  // namespace
}  // namespace tarvex::engine
