/*
 * Rolls a ball over one tile at a time, along a curve worked out from the side it enters by and
 * the side it leaves by. SetTile fixes those sides, the curve and the starting place; Move then
 * plays the roll and the turn of the heading as one sequence and reports back through callbacks.
 * While a tile slides or turns, a late update keeps the ball's layer on the tile's frame. Pause,
 * motion type and speed-up all meet in UpdateSpeed, which sets the time scale of whatever is
 * running.
 */
#include "core/Ball.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/BallAnimation1.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {

using engine::Vec2;

namespace {

constexpr float kDestroyFade = 0.3f;

// The end heading reached the short way round, so a bend turns by a quarter, not three.
float ShortestTo(float from, float to) {
  // From 270 to 0 the difference is -270, which becomes +90, so the result is 360. The answer may
  // lie outside 0 to 360 on purpose: the tween counts straight from one number to the other. A
  // half turn either way comes out as +180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return from + d;
}

// A skin part filling the ball's picture square; it never takes a press meant for the tile.
engine::Node* AddPart(engine::Node& frame, std::unique_ptr<engine::Image> part) {
  part->SetSize({Ball::pictureSize, Ball::pictureSize});
  part->SetRaycastTarget(false);
  return frame.AddChild(std::move(part));
}

}  // namespace

Ball::Ball(Skin skin) : engine::Node("Ball") {
  SetSize({pictureSize, pictureSize});
  trail_ = engine::NodeRef<engine::ParticleEmitter>(Create<engine::ParticleEmitter>("Trail", 7u));
  engine::ParticleEmitter::Settings trail;
  trail.rate = 45;
  trail.lifetimeMin = 0.25f;
  trail.lifetimeMax = 0.4f;
  trail.speedMin = 0;
  trail.speedMax = 12;
  trail.sizeStart = 26;
  trail.sizeEnd = 4;
  trail.picture = "Art/Ball/trail.svg";
  trail.worldSpace = true;  // left behind as the ball rolls on
  trail_->SetSettings(trail);
  ballTransform_ = Create<engine::Node>("BallTransform");
  ballTransform_->SetSize({pictureSize, pictureSize});
  heading_ = Create<engine::Node>("Content");
  heading_->SetSize({pictureSize, pictureSize});
  // Comes last because the skin's parts are hung under the two frames made above.
  SetSkin(std::move(skin));
}

void Ball::SetSkin(Skin skin) {
  skin_ = std::move(skin);
  // Both references are still empty when the constructor calls this, so nothing is destroyed then.
  for (engine::Node* old : {ballPart_.Get(), contentPart_.Get()}) {
    if (old) old->Destroy();
  }
  std::unique_ptr<engine::Image> picture;
  if (skin_.animated) {
    picture = std::make_unique<BallAnimation1>(skin_.ball);
  } else {
    picture = std::make_unique<engine::Image>("ball", skin_.ball);
  }
  ballPart_ = AddPart(*ballTransform_, std::move(picture));
  contentPart_ = AddPart(*heading_, std::make_unique<engine::Image>("content", skin_.content));
  if (trail_) {
    engine::ParticleEmitter::Settings& trail = trail_->GetSettings();
    trail.colorStart = skin_.trail;
    // Same colour with zero alpha, so particles fade out without shifting in hue.
    trail.colorEnd = {skin_.trail.r, skin_.trail.g, skin_.trail.b, 0};
  }
}

float Ball::BaseDuration(const Tile& tile) {
  return CrossingSeconds(tile.Paths().size());
}

// With sides A and B and exit A this gives B; with no exit set it gives the tile's first side.
// There is no entry without a tile, or when the exit is its only side.
std::optional<Ball::Path> Ball::GetInPath() const {
  Tile* tile = targetTile_.Get();
  if (!tile) return std::nullopt;
  for (Path side : tile->Paths()) {
    if (!outPath_ || side != *outPath_) return side;
  }
  return std::nullopt;
}

Ball& Ball::SetTile(Tile* tile, std::optional<Path> outPath) {
  targetTile_ = engine::NodeRef<Tile>(tile);
  outPath_ = outPath;
  // GetInPath reads the target tile and the exit side, so both must be set before this call.
  inPath_ = GetInPath();
  if (tile) {
    tile->ResetLocateRT();
    bezierPaths_ = Tile::CalculateBezierPath(inPath_, outPath_, tile->width());
  } else {
    // Without a curve Move returns at once, so a ball with no tile cannot roll.
    bezierPaths_.reset();
  }
  PlaceAtEntry();
  FollowTile();
  return *this;
}

void Ball::PlaceAtEntry() {
  Tile* tile = targetTile_.Get();
  if (!tile) return;
  SetLocalPosition(Tile::GetPathPosition(inPath_, tile->width(), outPath_));
  float inAngle, outAngle;
  Tile::CalculateTargetAngle(inPath_, outPath_, inAngle, outAngle);
  heading_->SetLocalRotation(inAngle);
}

Ball& Ball::SetLocate(engine::Node* locate, bool ownLayer) {
  // The old layer and its ownership are noted before being overwritten. The ball and its trail
  // move to the new layer first, and only then is an owned old one destroyed, so they are no
  // longer in it.
  engine::Node* previous = locate_.Get();
  bool ownedPrevious = ownsLocate_;
  locate_ = engine::NodeRef<engine::Node>(locate);
  ownsLocate_ = ownLayer;
  if (locate && Parent() != locate) SetParent(locate, false);
  // The trail lies under the ball in the same layer, so the ball is drawn over it.
  if (locate && trail_ && trail_->Parent() != locate) {
    trail_->SetParent(locate, false);
    trail_->SetAsFirstSibling();
  }
  // A layer the provider made for this ball is not left behind empty.
  if (previous && previous != locate && ownedPrevious && !previous->IsDestroyed()) {
    previous->Destroy();
  }
  FollowTile();
  return *this;
}

Ball& Ball::SetOnUpdate(std::function<void(float)> onUpdate) {
  onUpdate_ = std::move(onUpdate);
  return *this;
}

Ball& Ball::SetMoveType(MoveType type) {
  if (type != typeMove_) {
    typeMove_ = type;
    UpdateSpeed();
  }
  return *this;
}

Ball& Ball::SetAccelerateType(AccelerateType type) {
  if (type != typeAccelerate_) {
    typeAccelerate_ = type;
    UpdateSpeed();
  }
  return *this;
}

void Ball::MovePause() {
  isPauseMove_ = true;
  UpdateSpeed();
}

void Ball::MoveResume() {
  isPauseMove_ = false;
  UpdateSpeed();
}

void Ball::UpdateSpeed() {
  float p = isPauseMove_ ? 0.0f : 1.0f;
  float m = typeMove_ == MoveType::MovingMode ? movingScale : 1.0f;
  float a = typeAccelerate_ == AccelerateType::Acce   ? accelerateAcceScale
            : typeAccelerate_ == AccelerateType::Hint ? accelerateHintScale
                                                      : 1.0f;
  // The factors multiply, so a pause (0) stops the crossing whatever the other two are. The
  // fade-out and the trail heed the pause alone and ignore motion type and speed-up.
  moveTimeScale_ = p * m * a;
  destroyTimeScale_ = p;
  if (sequenceMove_) sequenceMove_->SetTimeScale(moveTimeScale_);
  if (sequenceDestroy_) sequenceDestroy_->SetTimeScale(destroyTimeScale_);
  if (trail_) trail_->GetSettings().simulationSpeed = destroyTimeScale_;
}

void Ball::Move(std::function<void()> onComplete, std::function<void()> onMiddle) {
  // A call refused here or for want of a tile or curve drops its callbacks: onComplete does not
  // run.
  if (isMoving_) return;
  if (sequenceMove_) sequenceMove_->Kill();
  Tile* tile = targetTile_.Get();
  if (!tile || !bezierPaths_) return;
  float duration = BaseDuration(*tile);
  isMoving_ = true;

  const auto& curve = *bezierPaths_;
  engine::PathOptions options;
  options.type = engine::PathOptions::Type::CubicBezier;
  options.local = true;
  // The curve supplies three points and a cubic needs four; the ball's present position serves as
  // the start, so PlaceAtEntry must have put it at the entry side beforehand.
  engine::TweenPtr roll =
      engine::DOPath(*this, std::vector<Vec2>(curve.begin(), curve.end()), duration, options);
  roll->SetEase(engine::Ease::Linear);
  float inAngle, outAngle;
  Tile::CalculateTargetAngle(inPath_, outPath_, inAngle, outAngle);
  heading_->SetLocalRotation(inAngle);
  engine::TweenPtr turn = engine::DORotate(*heading_, ShortestTo(inAngle, outAngle), duration);
  turn->SetEase(engine::Ease::Linear);

  auto sequence = engine::Sequence::Create();
  sequence->Append(roll).Join(turn);
  // Halfway in the sequence's own time, so pauses and speed changes shift it along with the roll.
  if (onMiddle) sequence->InsertCallback(duration / 2, std::move(onMiddle));
  engine::NodeRef<Ball> self(this);
  // A plain pointer, because a sequence holding a counted reference to itself in its own callback
  // would never be released.
  engine::Tween* raw = sequence.get();
  sequence->SetLink(this);
  sequence->SetEase(engine::Ease::Linear);
  sequence->OnUpdate([self, raw, duration] {
    Ball* ball = self.Get();
    // The callback is looked up on each update, so one set during a crossing takes effect at once.
    // It receives the share done: 0.1 s of a 0.4 s crossing gives 0.25, capped at 1.
    if (ball && ball->onUpdate_) ball->onUpdate_(std::min(raw->Elapsed(false) / duration, 1.0f));
  });
  sequence->OnComplete([self, onComplete = std::move(onComplete)] {
    if (Ball* ball = self.Get()) {
      // Cleared before onComplete runs, so that callback can start the next crossing; otherwise
      // Move would ignore it.
      ball->isMoving_ = false;
      if (ball->trail_) ball->trail_->Stop();
    }
    if (onComplete) onComplete();
  });
  sequenceMove_ = sequence;
  if (trail_) trail_->Play();
  // Needed after the new sequence is stored, so that it starts at the current speed, or stands
  // still if the ball is paused.
  UpdateSpeed();
}

// Only the sides change. The curve is in the layer's units, and FollowTile turns the layer with
// the tile.
void Ball::Rotate(bool clockwise) {
  if (inPath_) inPath_ = Tile::GetRotatePath(*inPath_, clockwise);
  if (outPath_) outPath_ = Tile::GetRotatePath(*outPath_, clockwise);
}

void Ball::Destroy(std::function<void()> onComplete) {
  if (sequenceDestroy_) sequenceDestroy_->Kill();
  sequenceDestroy_ = engine::DOFade(*this, 0.0f, kDestroyFade);
  sequenceDestroy_->SetEase(engine::Ease::OutSine);
  if (trail_) trail_->Stop();
  // Gives the new fade the current pause state: a paused ball stays visible until MoveResume.
  UpdateSpeed();
  if (onComplete) onComplete();
}

void Ball::Undo(Tile* tile, std::optional<Path> path, std::function<void()> onComplete) {
  Tile* current = targetTile_.Get();
  if (!current) return;
  // Swapping the sides before the curve is worked out makes the ball retrace the tile from its
  // exit to its entry.
  std::swap(inPath_, outPath_);
  current->ResetLocateRT();
  bezierPaths_ = Tile::CalculateBezierPath(inPath_, outPath_, current->width());
  PlaceAtEntry();
  engine::NodeRef<Ball> self(this);
  engine::NodeRef<Tile> previous(tile);
  Move([self, previous, path, onComplete = std::move(onComplete)] {
    Ball* ball = self.Get();
    Tile* back = previous.Get();
    // Either node may have gone during the roll; the state is then left alone, but onComplete
    // still runs.
    if (ball && back) {
      ball->targetTile_ = previous;
      ball->outPath_ = path;
      ball->inPath_ = ball->GetInPath();
      ball->PlaceAtEntry();
      std::swap(ball->inPath_, ball->outPath_);
      back->ResetLocateRT();
      ball->bezierPaths_ = Tile::CalculateBezierPath(ball->inPath_, ball->outPath_, back->width());
    }
    if (onComplete) onComplete();
  });
}

void Ball::FollowTile() {
  engine::Node* layer = locate_.Get();
  Tile* tile = targetTile_.Get();
  if (!layer || !tile) return;
  engine::Node* frame = tile->locateRT();
  layer->SetWorldPosition(frame->WorldPosition());
  float parentRotation = layer->Parent() ? layer->Parent()->WorldRotation() : 0.0f;
  // The frame's world angle less the parent's gives the local one: 90 under a parent at 30 becomes
  // 60.
  layer->SetLocalRotation(frame->WorldRotation() - parentRotation);
}

void Ball::OnLateUpdate(float /*dt*/) {
  // Must come before the picture is straightened below, since turning the layer changes the
  // picture's world angle. With the layer at 90 and a local angle of 0, the correction gives 0 -
  // 90 = -90, upright again.
  FollowTile();
  if (trail_ && trail_->Parent() == Parent()) trail_->SetLocalPosition(LocalPosition());
  // The picture keeps its light from the top left whichever way the tile has turned.
  ballTransform_->SetLocalRotation(ballTransform_->LocalRotation() -
                                   ballTransform_->WorldRotation());
}

void Ball::OnDestroy() {
  // Once SetLocate has moved the trail into the layer it is no longer the ball's child, so it has
  // to be destroyed separately.
  if (trail_ && trail_->Parent() != this) trail_->Destroy();
  if (engine::Node* layer = locate_.Get(); layer && ownsLocate_ && !layer->IsDestroyed()) {
    layer->Destroy();
  }
  if (sequenceMove_) sequenceMove_->Kill();
  if (sequenceDestroy_) sequenceDestroy_->Kill();
}

}  // namespace tarvex
