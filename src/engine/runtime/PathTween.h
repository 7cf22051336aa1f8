#pragma once
// Motion along a path at constant speed: the curve is measured once when the tween starts and
// eased time maps to arc length, so equal time on a linear ease covers equal distance.
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {

struct PathOptions {
  enum class Type {
    // Groups of three points per segment: end point, control point next to the segment's start,
    // control point next to its end. The first segment starts where the node is.
    CubicBezier,
    // A smooth curve from where the node is through every point.
    CatmullRom,
    Linear,
  };
  Type type = Type::CatmullRom;
  bool local = false;  // points are local positions (else world positions)
  // Turn the node to look along the path: rotation = heading + orientOffset (degrees; a heading
  // of 0 points along +x, so -90 makes "up" face forward).
  bool orient = false;
  float orientOffset = 0;
};

class PathTween : public Tween {
 public:
  // A new path tween on `node`, linked to it and started at once.
  static TweenPtr Create(Node& node, std::vector<Vec2> points, float duration, PathOptions options);
  PathTween(Node& node, std::vector<Vec2> points, float duration, PathOptions options);

  // The measured curve, for callers that want points on it (valid once the tween has started).
  float Length() const { return samples_.empty() ? 0 : samples_.back().length; }
  Vec2 PointAtDistance(float distance) const;

 protected:
  void Startup() override;
  void Render(float time, bool forward) override;

 private:
  struct Sample {
    int segment;
    float t;
    float length;  // arc length from the start
  };
  Vec2 CurvePoint(int segment, float t) const;
  int SegmentCount() const;

  Node* node_;  // only touched while the link to it is alive
  std::vector<Vec2> input_;
  PathOptions options_;
  std::vector<Vec2> points_;  // the start point followed by the input
  std::vector<Sample> samples_;
};

}  // namespace tarvex::engine
