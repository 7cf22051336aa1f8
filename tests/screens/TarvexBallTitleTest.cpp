// The home title's ball: it waits, rolls along the track, waits and rolls back, for ever.
#include "screens/TarvexBallTitle.h"

#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace tarvex::testing {
namespace {

TEST(TarvexBallTitle, TheBallRollsAlongTheTrackAndBackForEver) {
  TestApp t(TestApp::Options{.width = 135, .height = 240, .registerScenes = false});
  auto* title = t.App().SceneRoot().Create<TarvexBallTitle>();
  const engine::Vec2 rest = title->paths().front(), end = title->paths().back();
  auto at = [&] { return title->ball()->LocalPosition(); };
  struct Moment {
    float time;  // seconds from the start
    bool atRest, atEnd;
  };
  // 1 s wait, 4 s along, 1 s, the same back: 12 s a round.
  const Moment moments[] = {{0.5f, true, false},  {3, false, false},    {5.5f, false, true},
                            {8.5f, false, false}, {11.5f, true, false}, {15, false, false}};
  float now = 0;
  for (const Moment& m : moments) {
    t.StepSeconds(m.time - now);
    now = m.time;
    SCOPED_TRACE(m.time);
    EXPECT_EQ(engine::Distance(at(), rest) < 1, m.atRest) << at().x << "," << at().y;
    EXPECT_EQ(engine::Distance(at(), end) < 1, m.atEnd) << at().x << "," << at().y;
  }
  title->Destroy();
  t.StepFrames(1);
}

}  // namespace
}  // namespace tarvex::testing
