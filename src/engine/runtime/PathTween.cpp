/*
 * Moves a node along a curve by arc length instead of by curve parameter. Startup joins the node's
 * current position to the input points and samples every segment into a table of cumulative
 * lengths. Render turns eased time into a distance, and PointAtDistance searches that table to get
 * back to a segment and parameter for CurvePoint. The table is empty until Startup runs, so the
 * length is zero before then.
 */
#include "engine/runtime/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace tarvex::engine {
namespace {
constexpr int kSamplesPerSegment = 64;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace

PathTween::PathTween(Node& node, std::vector<Vec2> points, float duration, PathOptions options)
    : Tween(duration), node_(&node), input_(std::move(points)), options_(options) {
  if (options_.type == PathOptions::Type::CubicBezier && input_.size() % 3 != 0) {
    Log::Error("A Bezier path needs three points per segment; {} left over", input_.size() % 3);
    // Leftover points are cut from the end: 7 points become 6, which is two segments.
    input_.resize(input_.size() - input_.size() % 3);
  }
  SetLink(&node);
}

TweenPtr PathTween::Create(Node& node, std::vector<Vec2> points, float duration,
                           PathOptions options) {
  TweenPtr t = std::make_shared<PathTween>(node, std::move(points), duration, options);
  Register(t);
  return t;
}

int PathTween::SegmentCount() const {
  int n = static_cast<int>(input_.size());
  // The start point is not in input_, so n input points make n segments for the other two types.
  return options_.type == PathOptions::Type::CubicBezier ? n / 3 : n;
}

Vec2 PathTween::CurvePoint(int segment, float t) const {
  switch (options_.type) {
    case PathOptions::Type::CubicBezier: {
      // points_: the start, then (end, c1, c2) per segment; a segment starts at the last end.
      Vec2 s = segment == 0 ? points_[0] : points_[3 * segment - 2];
      // For segment 1 the start is points_[1], the end points_[4] and the controls points_[5] and
      // points_[6].
      Vec2 e = points_[3 * segment + 1], c1 = points_[3 * segment + 2],
           c2 = points_[3 * segment + 3];
      float u = 1 - t;
      return s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + e * (t * t * t);
    }
    case PathOptions::Type::CatmullRom: {
      int last = static_cast<int>(points_.size()) - 1;
      // The first and last segments lack an outer neighbour, so the clamped indices repeat the end
      // point. With last = 3, segment 2 uses point 3 as both p2 and p3.
      Vec2 p0 = points_[std::max(segment - 1, 0)], p1 = points_[segment], p2 = points_[segment + 1],
           p3 = points_[std::min(segment + 2, last)];
      float t2 = t * t, t3 = t2 * t;
      return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
              (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
             0.5f;
    }
    case PathOptions::Type::Linear:
      return Lerp(points_[segment], points_[segment + 1], t);
  }
  return points_[segment];
}

void PathTween::Startup() {
  // Read at start rather than in the constructor, so the path begins wherever the node has got to
  // by then.
  Vec2 start = options_.local ? node_->LocalPosition() : node_->WorldPosition();
  points_.clear();
  points_.push_back(start);
  points_.insert(points_.end(), input_.begin(), input_.end());
  samples_.clear();
  samples_.push_back({0, 0, 0});
  Vec2 prev = start;
  float total = 0;
  for (int s = 0; s < SegmentCount(); ++s) {
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      float t = static_cast<float>(k) / kSamplesPerSegment;
      Vec2 p = CurvePoint(s, t);
      // Length is the sum of straight chords between samples, so more samples per segment follow a
      // bend more closely.
      total += Distance(prev, p);
      prev = p;
      samples_.push_back({s, t, total});
    }
  }
}

Vec2 PathTween::PointAtDistance(float distance) const {
  if (points_.empty()) return {};
  if (samples_.size() < 2) return points_.front();
  distance = std::clamp(distance, 0.0f, Length());
  // Finds the first sample at or beyond the distance. The clamp above keeps the distance within
  // the last sample's length, so a match exists.
  auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                             [](const Sample& s, float d) { return s.length < d; });
  if (it == samples_.begin()) return CurvePoint(0, 0);
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  float span = b.length - a.length;
  float f = span > 0 ? (distance - a.length) / span : 0;
  // When b is the first sample of a new segment, a still carries t = 1 from the previous one,
  // which is the same point as t = 0 here. With a at length 100, b at 104 and distance 101, f is
  // 0.25 and the result lies a quarter of the way to b.t.
  float ta = a.segment == b.segment ? a.t : 0;
  return CurvePoint(b.segment, ta + (b.t - ta) * f);
}

void PathTween::Render(float time, bool forward) {
  float d = Eased(time) * Length();
  Vec2 p = PointAtDistance(d);
  if (options_.local) {
    node_->SetLocalPosition(p);
  } else {
    node_->SetWorldPosition(p);
  }
  if (!options_.orient || Length() <= 0) return;
  // Look along the direction of travel.
  constexpr float kProbe = 0.5f;
  // Playing backwards swaps the probes, so the node faces the way it moves. At either end of the
  // path one probe is clamped to the end point, which still leaves a direction.
  Vec2 ahead = forward ? PointAtDistance(d + kProbe) : PointAtDistance(d - kProbe);
  Vec2 behind = forward ? PointAtDistance(d - kProbe) : PointAtDistance(d + kProbe);
  Vec2 dir = ahead - behind;
  if (dir.Length() <= 0) return;
  float heading = std::atan2(dir.y, dir.x) * kRadToDeg + options_.orientOffset;
  // The heading of a world path is a world angle but is stored as a local rotation: heading 90
  // under a parent turned by 30 becomes 60.
  if (!options_.local && node_->Parent()) heading -= node_->Parent()->WorldRotation();
  node_->SetLocalRotation(heading);
}

}  // namespace tarvex::engine
