/*
 * Implements a track tile: its picture, its path geometry, its animated slides and turns, and the
 * pointer input that starts them. Pointer handlers ask the owner whether a move or turn is
 * allowed, then animate; finished moves are announced through onTileMoveComplete, with a target
 * cell for a slide and none for a turn. The tile's sides change at the start of a turn, while the
 * old picture stays until UpdateUI runs at its end. Running animations block new presses, taps and
 * drag starts, so the input handlers and the tweens share that state.
 */
#include "core/Tile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Audio.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {

using engine::Vec2;

namespace {

constexpr const char* kMarkerSprite = "Art/Tiles/rotate.svg";
constexpr float kMarkerSize = 60.0f;      // in picture units (of imageSize)
constexpr float kMarkerCorner = 65.5f;    // centre of the badge from the tile centre
constexpr float kStarFromCentre = 0.15f;  // of the width, towards the inside of a bend
constexpr float kBendControl = 0.44f;     // controls sit 0.56 of the way towards the centre

struct TileKind {
  TileDefs::Type type;
  std::vector<TileDefs::Path> paths;
  const char* sprite;
};

// One entry per kind the levels use; the first entry with the same type and set of sides wins.
const std::vector<TileKind>& KindTable() {
  using T = TileDefs::Type;
  using P = TileDefs::Path;
  static const std::vector<TileKind> table = {
      {T::Start, {P::Up}, "Art/Tiles/start_up.svg"},
      {T::Start, {P::Down}, "Art/Tiles/start_down.svg"},
      {T::Start, {P::Left}, "Art/Tiles/start_left.svg"},
      {T::Start, {P::Right}, "Art/Tiles/start_right.svg"},
      {T::Goal, {P::Up}, "Art/Tiles/goal_up.svg"},
      {T::Goal, {P::Down}, "Art/Tiles/goal_down.svg"},
      {T::Goal, {P::Left}, "Art/Tiles/goal_left.svg"},
      {T::Goal, {P::Right}, "Art/Tiles/goal_right.svg"},
      {T::Normal, {P::Up, P::Down}, "Art/Tiles/normal_up_down.svg"},
      {T::Normal, {P::Left, P::Right}, "Art/Tiles/normal_left_right.svg"},
      {T::Normal, {P::Left, P::Up}, "Art/Tiles/normal_left_up.svg"},
      {T::Normal, {P::Up, P::Right}, "Art/Tiles/normal_up_right.svg"},
      {T::Normal, {P::Right, P::Down}, "Art/Tiles/normal_right_down.svg"},
      {T::Normal, {P::Down, P::Left}, "Art/Tiles/normal_down_left.svg"},
      {T::Normal, {}, "Art/Tiles/normal_blank.svg"},
      {T::Fixed, {P::Up, P::Down}, "Art/Tiles/fixed_up_down.svg"},
      {T::Fixed, {P::Left, P::Right}, "Art/Tiles/fixed_left_right.svg"},
      {T::Fixed, {P::Left, P::Up}, "Art/Tiles/fixed_left_up.svg"},
      {T::Fixed, {P::Up, P::Right}, "Art/Tiles/fixed_up_right.svg"},
      {T::Fixed, {P::Right, P::Down}, "Art/Tiles/fixed_right_down.svg"},
      {T::Fixed, {P::Down, P::Left}, "Art/Tiles/fixed_down_left.svg"},
      {T::Fixed, {}, "Art/Tiles/fixed_blank.svg"},
  };
  return table;
}

// Order does not matter. With equal sizes, checking one direction is enough as long as the sides
// in the first list are distinct.
bool SameSides(const std::vector<TileDefs::Path>& a, const std::vector<TileDefs::Path>& b) {
  if (a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(),
                     [&](TileDefs::Path s) { return std::find(b.begin(), b.end(), s) != b.end(); });
}

bool AreOpposite(TileDefs::Path a, TileDefs::Path b) { return TileDefs::Opposite(a) == b; }

// The heading of travel towards a side.
float HeadingTowards(TileDefs::Path side) {
  switch (side) {
    case TileDefs::Path::Up:
      return 0;
    case TileDefs::Path::Left:
      return 90;
    case TileDefs::Path::Down:
      return 180;
    case TileDefs::Path::Right:
      return -90;
  }
  return 0;
}

// Equals the heading towards the opposite side: a ball that enters from the left travels right,
// which is -90.
float HeadingAwayFrom(TileDefs::Path side) {
  switch (side) {
    case TileDefs::Path::Up:
      return 180;
    case TileDefs::Path::Left:
      return -90;
    case TileDefs::Path::Down:
      return 0;
    case TileDefs::Path::Right:
      return 90;
  }
  return 0;
}

engine::Color Faded(float alpha) {
  return {255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f)};
}

// Without an app the clock stays at 0, so a drag measured with it has no elapsed time.
float GameTime() {
  engine::App* app = engine::App::Instance();
  return app ? app->Time() : 0.0f;
}

}  // namespace

Tile::Tile(const TileP& tileP, CellPos position, float width, Owner* owner)
    : engine::Node("Tile"), p_(tileP.Clone()), width_(width), position_(position), owner_(owner) {
  SetSize({width, width});
  SetRaycastTarget(true);
  SetLocalPosition(localPosition());
  image_ = Create<engine::Node>("Image");
  image_->SetSize({width - seam, width - seam});
  imageRotate_ = image_->Create<engine::Node>("ImageRotate");
  imageRotate_->SetSize({width - seam, width - seam});
  imageRotate_->SetActive(false);
  locateRT_ = Create<engine::Node>("LocateRT");
  rotate_ = Create<engine::Node>("Rotate");
  // Badge sizes are given for a tile of imageSize, so a tile half that wide gets a badge of 30
  // placed 32.75 from its centre on both axes.
  float markerScale = width / imageSize;
  rotate_->SetSize({kMarkerSize * markerScale, kMarkerSize * markerScale});
  rotate_->SetLocalPosition({kMarkerCorner * markerScale, kMarkerCorner * markerScale});
  rotate_->SetActive(false);
  UpdateUI();
}

Tile::~Tile() = default;

// ---------------------------------------------------------------------------------------------
// Static geometry

Vec2 Tile::PathOffset(Path path) {
  CellPos offset = Offset(path);
  return {offset.x, offset.y};
}

// A side gives the middle of that edge. Without one, as at the end of a track, the point lies on
// the axis of the other side, at the start and goal offset with its sign reversed. With neither
// side it is the tile centre.
Vec2 Tile::GetPathPosition(std::optional<Path> path, float width, std::optional<Path> otherPath) {
  if (path) return PathOffset(*path) * (width * 0.5f);
  if (otherPath) return PathOffset(*otherPath) * (width * -GetStartAndGoalOffset());
  return {};
}

std::array<Vec2, 3> Tile::CalculateBezierPath(std::optional<Path> inPath,
                                              std::optional<Path> outPath, float width) {
  Vec2 entry = GetPathPosition(inPath, width, outPath);
  Vec2 exit = GetPathPosition(outPath, width, inPath);
  // The entry point is the curve's start and is not returned. For a width of 100 from Left to Up,
  // the end lies 50 towards Up, and the controls lie 22 towards Left and 22 towards Up, which
  // rounds the corner.
  if (inPath && outPath && !AreOpposite(*inPath, *outPath)) {
    return {exit, entry * kBendControl, exit * kBendControl};
  }
  return {exit, exit, entry};
}

// A missing side borrows the heading of the other one, so the ball does not turn on a tile with a
// single side. Entering from Down and leaving by Left gives 0 and 90, a quarter turn.
void Tile::CalculateTargetAngle(std::optional<Path> inPath, std::optional<Path> outPath,
                                float& inAngle, float& outAngle) {
  inAngle = inPath ? HeadingAwayFrom(*inPath) : (outPath ? HeadingTowards(*outPath) : 0.0f);
  outAngle = outPath ? HeadingTowards(*outPath) : (inPath ? HeadingAwayFrom(*inPath) : 0.0f);
}

Tile::Path Tile::GetRotatePath(Path path, bool clockwise) {
  return Turn(path, clockwise);
}

// Works in two ways at once: the caller's list is turned in place and keeps its order, while the
// returned copy is sorted. The timed Rotate relies on the in-place change to add up quarter turns.
std::vector<Tile::Path> Tile::GetRotatePaths(std::vector<Path>& paths, bool clockwise) {
  for (Path& side : paths) side = GetRotatePath(side, clockwise);
  std::vector<Path> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

std::string Tile::SpriteFor(Type type, const std::vector<Path>& paths) {
  for (const TileKind& kind : KindTable()) {
    if (kind.type == type && SameSides(kind.paths, paths)) return kind.sprite;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Geometry of this tile

Vec2 Tile::GetLocalPosition(CellPos cell) const {
  return {(cell.x + 0.5f) * width_, (cell.y + 0.5f) * width_};
}

std::vector<Tile::Path> Tile::Paths() const { return p_.paths.value_or(std::vector<Path>{}); }

// ---------------------------------------------------------------------------------------------
// Pictures

std::string Tile::GetImageSprite() const { return SpriteFor(p_.type, Paths()); }

void Tile::SetP(const TileP& p) {
  p_ = p;
  UpdateUI();
  SetRotateMarker(p_.canRotate);
}

// Brings the picture in line with p_ and drops all turning state. The new sprite is already drawn
// in its final orientation, so the rotation must return to 0 in the same step or the picture would
// appear turned twice.
void Tile::UpdateUI() {
  sprite_ = GetImageSprite();
  if (sprite_.empty()) {
    engine::Log::Warning("Tile: no picture for a tile of type {} with {} sides",
                         static_cast<int>(p_.type), Paths().size());
  }
  // A linked star follows the picture's place and size, not its turn, so it stays put here.
  image_->SetLocalRotation(0);
  targetAngle_ = 0;
  imageRotate_->SetActive(false);
}

void Tile::SetRotateMarker(bool show) { rotate_->SetActive(show); }

// ---------------------------------------------------------------------------------------------
// Moves

bool Tile::Running(const engine::TweenPtr& tween) { return tween && tween->IsActive(); }

bool Tile::IsAnimActive() const {
  return Running(sequenceMove_) || Running(sequenceRotate_) || Running(sequenceLocateRT_);
}

bool Tile::CanMove(CellPos direction) {
  if (p_.type != Type::Normal) return false;
  return owner_ && owner_->CanMove(*this, direction);
}

// The reported cell is position_ plus moveDirect_ as they stand when the slide ends, not the cell
// passed in. A caller that asks for a notification must therefore pass that same cell. position_
// itself is not changed here; a slide back to the own cell passes false for notify.
void Tile::Move(CellPos cell, bool notify, std::function<void()> onComplete) {
  if (sequenceMove_) sequenceMove_->Kill();
  engine::NodeRef<Tile> self(this);
  sequenceMove_ = engine::DOLocalMove(*this, GetLocalPosition(cell), slideDuration);
  sequenceMove_->SetEase(engine::Ease::InOutSine)
      .OnComplete([self, notify, onComplete = std::move(onComplete)] {
        Tile* tile = self.Get();
        if (!tile) return;
        if (notify) tile->onTileMoveComplete.Invoke(*tile, tile->position_ + tile->moveDirect_);
        if (onComplete) onComplete();
      });
}

void Tile::Rotate(bool clockwise, bool notify, std::function<void()> onComplete) {
  std::vector<Path> sides = Paths();
  TileP turned = p_.Clone();
  turned.paths = GetRotatePaths(sides, clockwise);
  p_ = std::move(turned);
  // The target returns to 0 after a finished turn, so it builds up only when turns interrupt each
  // other. Clockwise it goes to -90, then -180; a third turn rewrites -180 as the equal 180 and
  // ends at 90, which keeps the value within half a turn.
  if (clockwise) {
    if (targetAngle_ == -180) targetAngle_ = 180;
    targetAngle_ -= 90;
  } else {
    if (targetAngle_ == 180) targetAngle_ = -180;
    targetAngle_ += 90;
  }
  engine::NodeRef<Tile> self(this);
  PlayTurn(turnDuration, targetAngle_, [self, notify, onComplete = std::move(onComplete)] {
    Tile* tile = self.Get();
    if (!tile) return;
    if (notify) tile->onTileMoveComplete.Invoke(*tile, std::nullopt);
    if (onComplete) onComplete();
  });
  if (owner_) owner_->RotateTile(*this, clockwise);
}

void Tile::Rotate(float duration, const TileP& tileP, std::function<void()> onComplete) {
  const std::vector<Path> wanted = tileP.paths.value_or(std::vector<Path>{});
  float angle = 0;
  std::vector<Path> sides = Paths();
  // Tries one to four clockwise quarter turns until all wanted sides are covered. If three are
  // needed, -270 becomes 90, a single quarter turn the other way; two give 180 and four give 0. If
  // nothing matches, the angle stays 0 and only the pictures cross-fade.
  for (int k = 1; k <= 4; ++k) {
    GetRotatePaths(sides, true);
    bool containsAll = std::all_of(wanted.begin(), wanted.end(), [&](Path s) {
      return std::find(sides.begin(), sides.end(), s) != sides.end();
    });
    if (containsAll) {
      angle = static_cast<float>(-90 * k);
      if (angle <= -180) angle += 360;
      break;
    }
  }
  p_ = tileP.Clone();
  PlayTurn(duration, angle, std::move(onComplete));
}

// Cross-fades from the old picture to the new one while both turn. p_ must already hold the new
// sides, since the incoming sprite is chosen from it. That sprite sits inside the turning image
// and starts at the opposite angle: for -90 it starts at 90, so it is upright exactly when the
// turn ends.
void Tile::PlayTurn(float duration, float angle, std::function<void()> onComplete) {
  if (sequenceRotate_) sequenceRotate_->Kill();
  if (sequenceLocateRT_) sequenceLocateRT_->Kill();
  SetAsLastSibling();
  rotateSprite_ = GetImageSprite();
  imageRotate_->SetActive(true);
  imageRotate_->SetAlpha(0);
  imageRotate_->SetLocalRotation(-angle);

  auto sequence = engine::Sequence::Create();
  engine::TweenPtr turn = engine::DORotate(*image_, angle, duration);
  turn->SetEase(engine::Ease::InOutSine);
  engine::TweenPtr fade = engine::DOFade(*imageRotate_, 1.0f, duration);
  fade->SetEase(engine::Ease::InOutSine);
  sequence->Append(turn).Join(fade);
  engine::NodeRef<Tile> self(this);
  sequence->SetLink(this);
  sequence->SetEase(engine::Ease::Linear);
  sequence->OnComplete([self, onComplete = std::move(onComplete)] {
    // The callback runs before UpdateUI, so a change it makes to p_ is picked up by the refresh.
    // It may also destroy the tile, hence the check afterwards.
    if (onComplete) onComplete();
    if (Tile* tile = self.Get()) tile->UpdateUI();
  });
  sequenceRotate_ = sequence;
  // Unlike the picture, this node keeps its rotation after a turn and adds the next one to it,
  // until ResetLocateRT sets it back to 0.
  sequenceLocateRT_ = engine::DORotate(*locateRT_, locateRT_->LocalRotation() + angle, duration);
  sequenceLocateRT_->SetEase(engine::Ease::InOutSine);
}

void Tile::ResetLocateRT() {
  if (sequenceLocateRT_) sequenceLocateRT_->Kill();
  locateRT_->SetLocalRotation(0);
}

void Tile::PlaySlideSound() { engine::Audio::Instance().PlaySound("Slide", 1.0f); }

// ---------------------------------------------------------------------------------------------
// Stars

Vec2 Tile::CalcStarPosition() const {
  std::vector<Path> sides = Paths();
  // Only a bend moves the star off the centre. For Up and Right on a width of 100 it shifts 15
  // towards each side; straight and single-sided tiles keep it in the middle.
  if (sides.size() >= 2 && !AreOpposite(sides[0], sides[1])) {
    return (PathOffset(sides[0]) + PathOffset(sides[1])) * (kStarFromCentre * width_);
  }
  return {};
}

void Tile::LinkStar(engine::Node* star) {
  if (!star) return;
  star->SetParent(image_, false);
  star->SetLocalScale(width_ / imageSize);
  starOffset_ = CalcStarPosition();
  star->SetLocalPosition(starOffset_);
  star_ = engine::NodeRef<engine::Node>(star);
  // Forgetting the known parent makes the next late update record the star's base scale afresh.
  starParent_ = nullptr;
}

// Hands the star over to the caller; from then on, destroying the tile no longer destroys it.
engine::Node* Tile::UnlinkStar() {
  engine::Node* star = star_.Get();
  star_.Reset();
  starParent_ = nullptr;
  return star;
}

// ---------------------------------------------------------------------------------------------
// Engine hooks

void Tile::OnLateUpdate(float /*dt*/) {
  engine::Node* star = star_.Get();
  if (!star) return;
  // The board keeps stars in a layer of their own; the binding keeps each one on its tile.
  float pictureScale = LocalScale().x * image_->LocalScale().x;
  // A new parent means the star's scale is in other units, so the current scales become the new
  // reference. Later the star grows by ratio: if the picture goes from 1 to 1.2, the star gets 1.2
  // times its base scale. A base picture scale of 0 skips this to avoid a division by zero.
  if (star->Parent() != starParent_) {
    starParent_ = star->Parent();
    starBaseScale_ = star->LocalScale();
    starBasePictureScale_ = pictureScale;
  }
  Vec2 local = image_->LocalPosition() + starOffset_ * image_->LocalScale().x;
  star->SetWorldPosition(LocalToWorld(local));
  if (starBasePictureScale_ != 0) {
    star->SetLocalScale(starBaseScale_ * (pictureScale / starBasePictureScale_));
  }
  star->SetLocalRotation(0);
}

void Tile::OnDestroy() {
  // The star may live under another parent, so it would not go away with the tile's own children.
  if (engine::Node* star = star_.Get()) star->Destroy();
  star_.Reset();
}

void Tile::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  float s = width_ - seam;
  engine::Rect picture{-s / 2, -s / 2, s, s};
  engine::Affine imageXf = world * image_->LocalTransform();
  float imageAlpha = alpha * image_->Alpha();
  if (!sprite_.empty()) g.DrawImage(sprite_, imageXf, picture, Faded(imageAlpha));
  if (imageRotate_->ActiveSelf() && !rotateSprite_.empty()) {
    g.DrawImage(rotateSprite_, imageXf * imageRotate_->LocalTransform(), picture,
                Faded(imageAlpha * imageRotate_->Alpha()));
  }
  // The badge uses the tile's transform, not the image's, so it stays in its corner while the
  // picture turns.
  if (rotate_->ActiveSelf()) {
    Vec2 m = rotate_->Size();
    g.DrawImage(kMarkerSprite, world * rotate_->LocalTransform(), {-m.x / 2, -m.y / 2, m.x, m.y},
                Faded(alpha * rotate_->Alpha()));
  }
}

// ---------------------------------------------------------------------------------------------
// Pointer input

Vec2 Tile::BoardPoint(const engine::PointerEvent& e) const {
  return Parent() ? Parent()->WorldToLocal(e.position) : e.position;
}

float Tile::DistanceFromCell() const { return engine::Distance(LocalPosition(), localPosition()); }

void Tile::OnPointerDown(const engine::PointerEvent& /*e*/) {
  if (IsAnimActive()) return;
  pointDown_ = true;
  if (owner_) owner_->OnTilePointerDown(*this);
}

void Tile::OnPointerUp(const engine::PointerEvent& /*e*/) {
  if (IsAnimActive()) return;
  // pointDown_ is cleared when a drag begins, so only a press without a drag turns the tile.
  if (pointDown_ && p_.type == Type::Normal && p_.canRotate && owner_ && owner_->CanRotate(*this)) {
    Rotate(owner_->TapTurnsClockwise(), true);
  }
  pointDown_ = false;
}

void Tile::StartDrag(const engine::PointerEvent& e) {
  dragging_ = true;
  beginDragTime_ = GameTime();
  beginMousePosition_ = BoardPoint(e);
}

void Tile::OnBeginDrag(const engine::PointerEvent& e) {
  pointDown_ = false;
  if (IsAnimActive()) return;
  if (owner_ && owner_->IsLevelComplete()) return;
  StartDrag(e);
}

void Tile::OnDrag(const engine::PointerEvent& e) {
  if (!dragging_ || Running(sequenceMove_)) return;
  Vec2 delta = BoardPoint(e) - beginMousePosition_;
  float d;
  // The larger component picks the axis, and a tie goes to the vertical one. The tile then follows
  // the pointer by at most one cell width.
  if (std::fabs(delta.x) > std::fabs(delta.y)) {
    moveDirect_ = CellPos{delta.x < 0 ? -1.0f : 1.0f, 0, 0};
    d = std::fabs(delta.x);
  } else {
    moveDirect_ = CellPos{0, delta.y < 0 ? -1.0f : 1.0f, 0};
    d = std::fabs(delta.y);
  }
  if (CanMove(moveDirect_)) {
    Vec2 dir{moveDirect_.x, moveDirect_.y};
    SetLocalPosition(localPosition() + dir * std::min(d, width_));
  }
  // On a width of 100, a normal tile commits after 20 and slides the rest by itself, while a quick
  // one must be dragged the full 100. A blocked tile is not shifted, so it normally stays below
  // the threshold.
  float threshold = isQuickMove_ ? width_ : width_ / 5;
  if (DistanceFromCell() < threshold) return;
  PlaySlideSound();
  if (isQuickMove_) {
    // One continuous drag can carry the tile across several cells, one move per cell.
    onTileMoveComplete.Invoke(*this, position_ + moveDirect_);
    // Restarting the drag here measures the next cell, and its speed, from the current pointer
    // position.
    StartDrag(e);
  } else {
    Move(position_ + moveDirect_, true);
    dragging_ = false;
  }
}

void Tile::OnEndDrag(const engine::PointerEvent& /*e*/) {
  if (IsAnimActive()) return;
  if (dragging_) {
    float distance = DistanceFromCell();
    float elapsed = GameTime() - beginDragTime_;
    // A shift with no measurable time counts as infinitely fast, and no shift as speed 0, so
    // nothing is divided by zero.
    float speed = elapsed > 0 ? distance / elapsed
                              : (distance > 0 ? std::numeric_limits<float>::infinity() : 0.0f);
    if (speed >= flickSpeed && CanMove(moveDirect_)) {
      Move(position_ + moveDirect_, true);
      // A slow release has two outcomes. On a width of 100, a quick tile let go at 60 goes on to
      // the next cell, while at 40 it slides back to its own, as does a normal tile still short of
      // its threshold.
      PlaySlideSound();
    } else if (isQuickMove_ && CanMove(moveDirect_) && distance >= 0.5f * width_) {
      Move(position_ + moveDirect_, true);
    } else {
      Move(position_, false);
    }
  }
  dragging_ = false;
}

}  // namespace tarvex
