/*
 * Checks the motion that DOPath gives a node: where it is after a share of the time, and which way
 * it faces. A path begins at the node's current position, so the lists of points leave the start
 * out; for Bezier curves they come in threes, the end point first and then its two controls. Most
 * tests set linear easing, so that equal time means equal length along the path.
 */
#include "engine/runtime/PathTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"

namespace tarvex::engine {
namespace {

// Length of a curve measured finely, independent of the tween's own table.
float FineLength(const std::vector<Vec2>& points) {
  float total = 0;
  // Adds up the straight lines between neighbours; fewer than two points give 0.
  for (std::size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
  return total;
}

class PathTweenTest : public testing::Test {
 protected:
  App app;
};

TEST_F(PathTweenTest, BezierMotionCoversEqualArcLengthInEqualTime) {
  Node* n = app.SceneRoot().Create<Node>("mover");
  // A strongly uneven curve: both controls crowd the start, so the raw parameter runs slowly
  // there and fast later.
  auto t =
      DOPath(*n, {{300, 0}, {0, 200}, {10, 200}}, 1.0f, {PathOptions::Type::CubicBezier, true});
  t->SetEase(Ease::Linear);
  // The start is included, so 60 steps make 61 samples.
  std::vector<Vec2> trace{n->LocalPosition()};
  for (int i = 0; i < 60; ++i) {
    app.Step(App::kFrameTime);
    trace.push_back(n->LocalPosition());
  }
  EXPECT_NEAR(trace.back().x, 300, 1e-2f);
  EXPECT_NEAR(trace.back().y, 0, 1e-2f);
  // Arc length between frame samples (each short enough to be nearly straight).
  float total = FineLength(trace);
  for (int k = 0; k < 6; ++k) {
    // Eleven samples span ten steps, and each part begins with the sample that ended the one
    // before. The last part takes samples 50 to 60, which is exactly the end of the trace.
    std::vector<Vec2> part(trace.begin() + k * 10, trace.begin() + k * 10 + 11);
    EXPECT_NEAR(FineLength(part), total / 6, total * 0.01f) << "tenth " << k;
  }
}

TEST_F(PathTweenTest, BezierSegmentsChainFromEachEnd) {
  Node* n = app.SceneRoot().Create<Node>("mover");
  n->SetLocalPosition({0, 0});
  auto t = DOPath(*n, {{100, 0}, {30, 0}, {70, 0}, {100, 100}, {100, 30}, {100, 70}}, 2.0f,
                  {PathOptions::Type::CubicBezier, true});
  t->SetEase(Ease::Linear);
  // Both segments are straight and 100 long, so half the time ends at the point where they meet.
  app.RunFor(1.0f);  // half the length: the corner
  EXPECT_NEAR(n->LocalPosition().x, 100, 0.5f);
  EXPECT_NEAR(n->LocalPosition().y, 0, 0.5f);
  app.RunFor(1.0f);
  EXPECT_NEAR(n->LocalPosition().x, 100, 1e-3f);
  EXPECT_NEAR(n->LocalPosition().y, 100, 1e-3f);
}

TEST_F(PathTweenTest, CatmullRomPassesThroughItsPoints) {
  Node* n = app.SceneRoot().Create<Node>("mover");
  n->SetWorldPosition({0, 0});
  auto t = DOPath(*n, {{100, 100}, {200, 0}}, 1.0f);
  t->SetEase(Ease::Linear);
  float closest = 1e9f;
  for (int i = 0; i < 60; ++i) {
    app.Step(App::kFrameTime);
    closest = std::min(closest, Distance(n->WorldPosition(), {100, 100}));
  }
  // The node is seen only once a frame and may pass the point between two samples. The path is at
  // least 283 long, so a step is about 5 and the nearest sample may be some 2.5 away.
  EXPECT_LT(closest, 3.0f);
  EXPECT_NEAR(n->WorldPosition().x, 200, 1e-3f);
  EXPECT_NEAR(n->WorldPosition().y, 0, 1e-3f);
}

TEST_F(PathTweenTest, OrientLooksAlongTheWay) {
  Node* n = app.SceneRoot().Create<Node>("mover");
  PathOptions o;
  o.type = PathOptions::Type::Linear;
  o.local = true;
  o.orient = true;
  o.orientOffset = -90;  // "up" faces forward
  auto t = DOPath(*n, {{0, 100}, {-100, 100}}, 1.0f, o);
  t->SetEase(Ease::Linear);
  // Both legs are 100 long, so this is the middle of the first, and the next check falls in the
  // middle of the second.
  app.RunFor(0.25f);
  EXPECT_NEAR(n->LocalRotation(), 0, 1e-2f);  // heading up
  app.RunFor(0.5f);
  // Left is a direction of 180 degrees, and the offset of -90 makes it 90; in the same way up, at
  // 90, became 0.
  EXPECT_NEAR(n->LocalRotation(), 90, 1e-2f);  // heading left
}

TEST_F(PathTweenTest, AnIncompleteBezierGroupIsDropped) {
  Node* n = app.SceneRoot().Create<Node>("mover");
  auto t = DOPath(*n, {{100, 0}, {30, 0}, {70, 0}, {5, 5}}, 1.0f,
                  {PathOptions::Type::CubicBezier, true});
  // The fourth point has no controls after it, so the path ends at 100, 0 with the first group.
  // Easing is left alone because only the end is checked.
  app.RunFor(1.0f);
  EXPECT_NEAR(n->LocalPosition().x, 100, 1e-3f);
  EXPECT_NEAR(n->LocalPosition().y, 0, 1e-3f);
}

}  // namespace
}  // namespace tarvex::engine
