/*
 * Draws the outline of one track cell and sends arrows along it. SetPaths turns the two neighbour
 * offsets into sides and a curve, and UpdateUI picks the picture from the same offsets, so it has
 * to run second. CheckPath then dims or brightens the outline as the cell's tile changes. OnUpdate
 * emits arrows once PlayAnimLoop has run, and an arrow that finishes here makes the linked outline
 * emit its own.
 */
#include "core/TileHint.h"

#include <algorithm>
#include <cmath>

#include "core/HintArrow.h"
#include "engine/base/Log.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Mask.h"

namespace tarvex {

namespace {

// The outline pictures are drawn for one straight (up-down) and one bend (up-right); every other
// shape is one of them turned counter-clockwise.
struct HintShape {
  std::array<CellPos, 2> directions;
  const char* outline;
  const char* background;
  float rotation;
};

constexpr CellPos kUp = TileDefs::Offset(TileDefs::Path::Up);
constexpr CellPos kDown = TileDefs::Offset(TileDefs::Path::Down);
constexpr CellPos kLeft = TileDefs::Offset(TileDefs::Path::Left);
constexpr CellPos kRight = TileDefs::Offset(TileDefs::Path::Right);

// Turning the up-right bend by 90 moves up to left and right to up, which gives the left-up entry;
// -90 gives right-down.
const HintShape kHintShapes[] = {
    {{kUp, kDown}, "Art/Hints/straight.svg", "Art/Hints/straight_bg.svg", 0},
    {{kLeft, kRight}, "Art/Hints/straight.svg", "Art/Hints/straight_bg.svg", 90},
    {{kUp, kRight}, "Art/Hints/bend.svg", "Art/Hints/bend_bg.svg", 0},
    {{kLeft, kUp}, "Art/Hints/bend.svg", "Art/Hints/bend_bg.svg", 90},
    {{kDown, kLeft}, "Art/Hints/bend.svg", "Art/Hints/bend_bg.svg", 180},
    {{kRight, kDown}, "Art/Hints/bend.svg", "Art/Hints/bend_bg.svg", -90},
};

// Order does not matter. A doubled direction such as up, up fails because the shape's other one is
// not found.
bool SameSet(const std::array<CellPos, 2>& shape, const std::vector<CellPos>& paths) {
  if (paths.size() != shape.size()) return false;
  for (const CellPos& d : shape) {
    if (std::find(paths.begin(), paths.end(), d) == paths.end()) return false;
  }
  return true;
}

std::optional<TileDefs::Path> SideOf(const CellPos& offset) {
  for (TileDefs::Path p :
       {TileDefs::Path::Up, TileDefs::Path::Down, TileDefs::Path::Left, TileDefs::Path::Right}) {
    if (TileDefs::Offset(p) == offset) return p;
  }
  return std::nullopt;
}

}  // namespace

TileHint::TileHint(CellPos position, float width)
    : engine::Node("TileHint"), width_(width), position_(position) {
  SetPivot({0.5f, 0.5f});
  SetSize({kTemplateWidth, kTemplateWidth});
  SetLocalPosition({(position.x + 0.5f) * width, (position.y + 0.5f) * width});
  auto* background = Create<engine::Image>("Background");
  background->SetSize(Size());
  background->SetRaycastTarget(false);
  background->SetPivot({0.5f, 0.5f});
  background->SetAlpha(0);
  background_ = engine::NodeRef<engine::Image>(background);
  outline_ = Create<engine::Image>("Outline");
  outline_->SetSize(Size());
  outline_->SetRaycastTarget(false);
  outline_->SetPivot({0.5f, 0.5f});
  auto* mask = Create<engine::Mask>("ArrowMask");
  mask->SetPivot({0.5f, 0.5f});
  mask->SetSize(Size());
  mask_ = mask;
  SetActive(false);
  SetAlpha(0);
}

engine::Image* TileHint::background() const { return background_.Get(); }

// The first offset is the entry side, the second the exit side. The curve is computed for
// kTemplateWidth, not width_, because UpdateUI scales the whole node: a width of 130 gives 130 /
// 195, about 0.67.
void TileHint::SetPaths(const std::vector<CellPos>& directions) {
  paths_ = directions;
  inPath_ = directions.size() > 0 ? SideOf(directions[0]) : std::nullopt;
  outPath_ = directions.size() > 1 ? SideOf(directions[1]) : std::nullopt;
  arrowStart_ = Tile::GetPathPosition(inPath_, kTemplateWidth, outPath_);
  arrowBezierPaths_ = Tile::CalculateBezierPath(inPath_, outPath_, kTemplateWidth);
  Tile::CalculateTargetAngle(inPath_, outPath_, arrowInAngle_, arrowOutAngle_);
}

void TileHint::UpdateUI() {
  outlineSprite_.clear();
  for (const HintShape& shape : kHintShapes) {
    if (!SameSet(shape.directions, paths_)) continue;
    outlineSprite_ = shape.outline;
    outline_->SetPicture(shape.outline);
    outline_->SetLocalRotation(shape.rotation);
    if (engine::Image* bg = background()) {
      bg->SetPicture(shape.background);
      bg->SetLocalRotation(shape.rotation);
    }
    break;
  }
  if (outlineSprite_.empty()) {
    engine::Log::Warning("TileHint: no outline shape for the track at this cell");
  }
  SetLocalScale(width_ / kTemplateWidth);
}

void TileHint::ChangeBackgroundParent(engine::Node* layer) {
  if (engine::Image* bg = background(); bg && layer) bg->SetParent(layer, true);
}

void TileHint::Show() {
  isHintVaild_ = true;
  isShowBackground_ = true;
  SetActive(true);
  // A fade left from Hide would keep pulling the opacity down and switch the node off when it
  // ended.
  if (groupFade_) groupFade_->Kill();
  if (outlineFade_) outlineFade_->Kill();
  if (backgroundFade_) backgroundFade_->Kill();
  outline_->SetAlpha(1);
  groupFade_ = engine::DOFade(*this, 1, kFadeTime);
  groupFade_->SetEase(engine::Ease::InOutSine);
  if (engine::Image* bg = background()) {
    backgroundFade_ = engine::DOFade(*bg, 1, kFadeTime);
    backgroundFade_->SetEase(engine::Ease::InOutSine);
  }
}

void TileHint::Hide() {
  if (groupFade_) groupFade_->Kill();
  if (backgroundFade_) backgroundFade_->Kill();
  // The fade may finish after the node is gone, so the callback holds a checked reference instead
  // of `this`.
  engine::NodeRef<TileHint> self(this);
  groupFade_ = engine::DOFade(*this, 0, kFadeTime);
  groupFade_->OnComplete([self] {
    if (TileHint* hint = self.Get()) hint->SetActive(false);
  });
  if (engine::Image* bg = background()) backgroundFade_ = engine::DOFade(*bg, 0, kFadeTime);
}

// Needs at least two sides, all of them on this outline. For an up-right outline, right-up passes,
// while up-down or an empty cell fails. The outline fade starts only when the result changes, so
// repeated calls do not restart it.
void TileHint::CheckPath(const std::optional<std::vector<Path>>& sides) {
  bool valid =
      sides && sides->size() >= 2 && std::all_of(sides->begin(), sides->end(), [this](Path side) {
        return std::find(paths_.begin(), paths_.end(), TileDefs::Offset(side)) != paths_.end();
      });
  if (valid != isHintVaild_) {
    isHintVaild_ = valid;
    if (outlineFade_) outlineFade_->Kill();
    outlineFade_ = engine::DOFade(*outline_, valid ? 1.0f : kDimAlpha, kFadeTime);
    outlineFade_->SetEase(engine::Ease::InOutSine);
  }
  // The first check after Show retires the background whatever its result.
  if (isShowBackground_) {
    isShowBackground_ = false;
    if (engine::Image* bg = background()) {
      if (backgroundFade_) backgroundFade_->Kill();
      backgroundFade_ = engine::DOFade(*bg, 0, kFadeTime);
    }
  }
}

float TileHint::OutlineAlpha() const { return isHintVaild_ ? 1.0f : kDimAlpha; }

HintArrow* TileHint::TakeArrow() {
  // Arrows are reused in the order they finished; a new one is made only when none is idle.
  if (!idle_.empty()) {
    HintArrow* arrow = idle_.front();
    idle_.pop_front();
    return arrow;
  }
  auto* arrow = mask_->Create<HintArrow>();
  arrow->Init();
  arrows_.push_back(arrow);
  return arrow;
}

void TileHint::EmitArrow(float time) {
  HintArrow* arrow = TakeArrow();
  arrow->SetFadeIn(isFadeIn_);
  arrow->SetFadeOut(isFadeOut_);
  engine::NodeRef<TileHint> self(this);
  arrow->Move(animDuration, arrowStart_, arrowBezierPaths_, arrowInAngle_, arrowOutAngle_, time,
              [self](HintArrow& done) {
                TileHint* hint = self.Get();
                if (!hint) return;
                // The next outline takes an arrow from its own pool, and this one returns to the
                // pool here. Without a next outline the flow ends.
                if (TileHint* next = hint->nextTileHint()) next->EmitArrow(0);
                hint->idle_.push_back(&done);
              });
}

void TileHint::PlayAnimLoop(float time) {
  if (playLoop_) return;
  playLoop_ = true;
  loopTime_ = time;
}

void TileHint::OnUpdate(float dt) {
  if (!playLoop_ || dt <= 0) return;
  // Each cycle emits at 0, interval1 and 2 * interval1; an arrow due part-way through this frame
  // starts that far along, so the spacing does not depend on the frame rate.
  double from = loopTime_;
  double to = from + dt;
  loopTime_ = static_cast<float>(to);
  // With a cycle of 1.25 s, a frame from 1.2 to 1.3 finds nothing due in cycle 0, then finds 1.25
  // in cycle 1 and emits an arrow 0.05 s along. An arrow due exactly at `from` belongs to the
  // frame before.
  double firstCycle = std::floor(from / cycle);
  for (double c = firstCycle; c * cycle <= to; c += 1) {
    for (int i = 0; i < 3; ++i) {
      double at = c * cycle + i * interval1;
      if (at > from && at <= to) EmitArrow(static_cast<float>(to - at));
    }
  }
}

void TileHint::PrewarmHint(const std::vector<TileHint*>& hints, float time) {
  // `t` is the age of an arrow, oldest first. An outline takes 1.5 s to cross, so k is the outline
  // reached and r the time spent in it: age 2 gives outline 1 at 0.5 s.
  double t = time;
  while (t > 0) {
    for (int i = 0; i < 3; ++i) {
      double k = std::floor(t / animDuration);
      double r = std::fmod(t, static_cast<double>(animDuration));
      // An arrow older than the whole track has already left it. The inner loop can also push t
      // below zero, which gives a k of -1.
      if (k >= 0 && k < static_cast<double>(hints.size())) {
        hints[static_cast<std::size_t>(k)]->EmitArrow(static_cast<float>(r));
      }
      t -= interval1;
    }
    t -= interval2;
  }
}

std::size_t TileHint::MovingArrowCount() const {
  return static_cast<std::size_t>(
      std::count_if(arrows_.begin(), arrows_.end(), [](HintArrow* a) { return a->Moving(); }));
}

void TileHint::OnDestroy() {
  // The background may sit in another layer by now, where destroying this node would not take it
  // along.
  if (engine::Image* bg = background()) bg->Destroy();
}

}  // namespace tarvex
