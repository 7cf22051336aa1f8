/*
 * Plays a looping demonstration of one hint item on a small four by four board. Init builds the
 * scene for the mode and starts the first round: Pass for the light bulb, with hand, sliding tiles
 * and ball, or MarkerPass for the magnifying glass, with outlines. Each round ends in EndPass,
 * which calls the caller's callback and builds the next round, so the loop goes on until OnDestroy
 * kills the tweens. The tables refer to each other by cell number and index, so they must change
 * together. Init has to run before the first OnUpdate, which reads ball_.
 */
#include "guides/ItemPreview.h"

#include <cmath>

#include "core/BallProvider.h"
#include "core/TileHint.h"
#include "engine/base/Random.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"

namespace tarvex {
namespace {
using engine::Ease;
using engine::Eased;
using Mode = Level::LevelMode;
using Path = Tile::Path;

constexpr float kBoardEdge = ItemPreview::tileWidth * ItemPreview::kCells;
constexpr float kBallEdge = 70;
constexpr float kHandEdge = 130;
constexpr float kIconEdge = 320;
constexpr float kStarEdge = 90;
constexpr float kStarRise = 100;
constexpr float kPressScale = 0.9f;
constexpr float kPressHalf = 0.1f;
constexpr float kFade = 0.25f;

// The ball's way across the board, cell by cell, with the sides it enters and leaves by.
struct RouteStep {
  int cell;
  std::optional<Path> in;
  std::optional<Path> out;
};
// Cells count from 0 at the top left, row by row, so 2 to 6 is one step down. Run takes positions
// in this table, not cell numbers: position 3 is cell 6. Each out side has to meet the next in
// side, or the ball would jump.
const RouteStep kRoute[] = {
    {0, std::nullopt, Path::Right}, {1, Path::Left, Path::Right}, {2, Path::Left, Path::Down},
    {6, Path::Up, Path::Down},      {10, Path::Up, Path::Down},   {14, Path::Up, Path::Right},
    {15, Path::Left, std::nullopt},
};

// The five outlines of the magnifying glass, over the route's inner cells, with the tracks the
// tiles there carry before any move (none for an empty cell).
const int kMarkerCells[] = {1, 2, 6, 10, 14};
// Entry i belongs to kMarkerCells[i]. The offsets have x to the right and y up, so {-1, 0, 0} with
// {0, -1, 0} is the track from left to down that the route needs in cell 2.
const std::vector<CellPos> kHintPaths[] = {
    {{-1, 0, 0}, {1, 0, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, -1, 0}},
    {{0, 1, 0}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}},
};
const std::optional<std::vector<Path>> kTilePaths[] = {
    std::nullopt, std::vector<Path>{Path::Left, Path::Down},
    std::vector<Path>{Path::Up, Path::Down}, std::nullopt, std::nullopt};
// Differs from kTilePaths in cell 6 only: the tile there starts turned a quarter, so its track
// lies left to right and does not fit the outline yet.
const std::optional<std::vector<Path>> kRotataTilePaths[] = {
    std::nullopt, std::vector<Path>{Path::Left, Path::Down},
    std::vector<Path>{Path::Left, Path::Right}, std::nullopt, std::nullopt};

// The four movable tiles: where each starts, which way it slides, and its track. The last one
// carries the ball on moving levels.
struct Movable {
  int cell;
  CellPos direction;
  std::vector<Path> paths;
};
// Tile 0 slides from cell 5 up to 1, tile 1 from 9 right to 10, tile 2 from 13 right to 14, and
// tile 3 from 6 down to 10. The position in this table is the image number that TileMove and
// HandMove take.
const Movable kMovables[] = {
    {5, {0, 1, 0}, {Path::Left, Path::Right}},
    {9, {1, 0, 0}, {Path::Up, Path::Down}},
    {13, {1, 0, 0}, {Path::Up, Path::Right}},
    {6, {0, -1, 0}, {Path::Up, Path::Down}},
};
const int kStarCells[] = {1, 6, 14};
const int kFillerCells[] = {3, 4, 7, 8, 11, 12};

bool Moving(Mode mode) { return mode == Mode::Moving || mode == Mode::Challenge; }
bool StarVariant(Mode mode) { return !Moving(mode) && mode != Mode::Rotation; }
}  // namespace

ItemPreview::ItemPreview() : engine::Node("ItemPreview") {}

// Measures from the board's lower left corner. Rows count downward but y goes up, hence the flip:
// cell 6 has x = 2 and y = 4 - 1 - 1 = 2, so its centre is 2.5 tile widths along both axes.
engine::Vec2 ItemPreview::CellCentre(int cell) {
  int x = cell % kCells;
  int y = kCells - 1 - cell / kCells;
  return {(static_cast<float>(x) + 0.5f) * tileWidth, (static_cast<float>(y) + 0.5f) * tileWidth};
}

engine::Node* ItemPreview::hand() const { return hand_; }

// Meant to be called once, as GenerateUI adds a new board and appends to the image lists each
// time. onOnceLoop may be empty; otherwise it is called after each round, not only the first.
void ItemPreview::Init(Mode mode, bool isGuide, std::function<void()> onOnceLoop) {
  mode_ = mode;
  isGuide_ = isGuide;
  onOnceLoop_ = std::move(onOnceLoop);
  GenerateUI();
  if (!isGuide_) {
    SetUpMarkers();
    auto first = engine::Sequence::Create();
    first->AppendInterval(1).Append(MarkerPass());
    Keep(first);
    return;
  }
  auto first = engine::Sequence::Create();
  first->AppendInterval(1).Append(Pass());
  Keep(first);
}

engine::Image* ItemPreview::AddTile(int cell, Tile::Type type, std::vector<Path> paths) {
  auto* tile =
      board_->Create<engine::Image>("Tile" + std::to_string(cell), Tile::SpriteFor(type, paths));
  tile->SetSize({tileWidth, tileWidth});
  tile->SetLocalPosition(CellCentre(cell));
  tile->SetRaycastTarget(false);
  return tile;
}

// Creation order decides what covers what: marker backgrounds first, then tiles, stars, ball and
// hand, with the dimming layer and the icons outside the board and above it.
void ItemPreview::GenerateUI() {
  SetSize({kBoardEdge, kBoardEdge});
  board_ = Create<engine::Node>("Board");
  board_->SetPivot({0, 0});
  board_->SetSize({kBoardEdge, kBoardEdge});
  board_->SetLocalPosition({-kBoardEdge / 2, -kBoardEdge / 2});
  markerLayer_ = board_->Create<engine::Node>("MarkerBackgrounds");
  markerLayer_->SetPivot({0, 0});

  for (int cell : kFillerCells) AddTile(cell, Tile::Type::Normal, {});
  AddTile(0, Tile::Type::Start, {Path::Right});
  AddTile(2, Tile::Type::Fixed, {Path::Left, Path::Down});
  AddTile(15, Tile::Type::Goal, {Path::Left});
  if (mode_ == Mode::Rotation) {
    rorateTile_ = AddTile(6, Tile::Type::Normal, {Path::Up, Path::Down});
    // Unsolved at first: turned a quarter to run across.
    rorateTile_->SetLocalRotation(90);
    for (int i = 0; i < 2; ++i) {
      imageRotates_[i] =
          rorateTile_->Create<engine::Image>("Rotate" + std::to_string(i), "Art/Tiles/rotate.svg");
      imageRotates_[i]->SetSize({tileWidth * 0.4f, tileWidth * 0.4f});
      imageRotates_[i]->SetRaycastTarget(false);
      imageRotates_[i]->SetAlpha(i == 0 ? 1.0f : 0.0f);
    }
  } else if (!Moving(mode_)) {
    // Moving modes leave cell 6 to movable tile 3, which stands there from the start.
    AddTile(6, Tile::Type::Fixed, {Path::Up, Path::Down});
  }
  AddMovableTiles();

  if (isGuide_ && StarVariant(mode_)) {
    for (int cell : kStarCells) {
      auto* star = board_->Create<engine::Image>("Star", "Art/Stars/star.svg");
      star->SetSize({kStarEdge, kStarEdge});
      star->SetLocalPosition(CellCentre(cell));
      star->SetRaycastTarget(false);
      stars_.push_back(star);
    }
  }

  Ball::Skin skin = BallProvider::CurrentSkin();
  ball_ = board_->Create<engine::Node>("Ball");
  ball_->SetSize({kBallEdge, kBallEdge});
  ballContent_ = ball_->Create<engine::Image>("Content", skin.content);
  ballContent_->SetSize(ball_->Size());
  ballContent_->SetRaycastTarget(false);
  // Matches the angles used in OnUpdate, where -90 means right, the way the ball leaves cell 0.
  ballContent_->SetLocalRotation(-90);
  auto* picture = ball_->Create<engine::Image>("Picture", skin.ball);
  picture->SetSize(ball_->Size());
  picture->SetRaycastTarget(false);
  ballStart_ = CellCentre(0) + Tile::GetPathPosition(std::nullopt, tileWidth, Path::Right);
  ball_->SetLocalPosition(ballStart_);
  lastBallPosition_ = ballStart_;

  hand_ = board_->Create<engine::Image>("Hand", "Art/Guide/hand.svg");
  hand_->SetSize({kHandEdge, kHandEdge});
  hand_->SetPivot({0.3f, 0.85f});
  hand_->SetRaycastTarget(false);
  hand_->SetAlpha(0);

  background_ = Create<engine::Image>("Background", "Art/Dialogs/dim.svg");
  background_->SetSize({kBoardEdge, kBoardEdge});
  background_->SetTint({10, 14, 30, 170});
  background_->SetRaycastTarget(false);
  background_->SetAlpha(0);
  itemHint_ = Create<engine::Image>("ItemHint", "Art/Buttons/hint.svg");
  itemGuideHint_ = Create<engine::Image>("ItemGuideHint", "Art/Buttons/guide_hint.svg");
  for (engine::Image* icon : {itemHint_, itemGuideHint_}) {
    icon->SetSize({kIconEdge, kIconEdge});
    icon->SetLocalScale(0);
    icon->SetRaycastTarget(false);
  }
}

void ItemPreview::AddMovableTiles() {
  // All four images are made even though one is switched off, so an index means the same tile in
  // kMovables, imageMoves_ and imageHomes_. Moving modes use 0, 2 and 3, the others 0, 1 and 2.
  for (std::size_t i = 0; i < std::size(kMovables); ++i) {
    const Movable& m = kMovables[i];
    auto* image = AddTile(m.cell, Tile::Type::Normal, m.paths);
    image->SetName("ImageMove" + std::to_string(i));
    // The bulb on a moving level uses the carrying tile instead of the second one; the glass
    // shows the board before any move, where the carrying tile has not come down yet.
    bool used = Moving(mode_) ? i != 1 : i != 3;
    image->SetActive(used);
    imageMoves_.push_back(image);
    imageHomes_.push_back(image->LocalPosition());
  }
}

void ItemPreview::SetUpMarkers() {
  const std::size_t n = std::size(kMarkerCells);
  for (std::size_t i = 0; i < n; ++i) {
    int cell = kMarkerCells[i];
    CellPos at{static_cast<float>(cell % kCells), static_cast<float>(kCells - 1 - cell / kCells),
               0};
    auto* hint = board_->Create<TileHint>(at, tileWidth);
    hint->SetPaths(kHintPaths[i]);
    hint->UpdateUI();
    // The background goes to the layer created before the tiles, so it lies beneath them while the
    // outline stays above.
    hint->ChangeBackgroundParent(markerLayer_);
    hint->SetFadeIn(i == 0);
    hint->SetFadeOut(i == n - 1);
    if (!tileHints_.empty()) tileHints_.back()->SetNextTileHint(hint);
    tileHints_.push_back(hint);
  }
  // The outlines go under the ball and hand but over the tiles.
  ball_->SetAsLastSibling();
  hand_->SetAsLastSibling();
}

std::shared_ptr<engine::Sequence> ItemPreview::ItemAnimation(engine::Image& icon) {
  auto s = engine::Sequence::Create();
  engine::NodeRef<engine::Image> ref(&icon);
  s->AppendCallback([ref] {
    if (!ref) return;
    ref->SetLocalScale(0);
    ref->SetAlpha(0.5f);
    ref->SetAsLastSibling();
  });
  s->Append(Eased(engine::DOFade(*background_, 1, kFade), Ease::InOutSine));
  s->Append(Eased(engine::DOScale(icon, 1.0f, 0.4f), Ease::OutBack));
  // Pulses from the alpha of 0.5 set above to 1 and back, 2 x 0.75 = 1.5 seconds.
  s->Join(Eased(engine::DOFade(icon, 1, 0.75f), Ease::OutCubic)
              ->SetLoops(2, engine::LoopType::Yoyo)
              .shared_from_this());
  s->AppendInterval(kItemHold - 0.4f);
  s->Append(Eased(engine::DOScale(icon, 0.0f, 0.4f), Ease::InBack));
  s->Append(Eased(engine::DOFade(*background_, 0, kFade), Ease::InOutSine));
  return s;
}

// Moves the ball over the given route positions. No start point is listed, since the path begins
// where the ball already is, so calls must follow the route in order. With carry, only the first
// position is used.
engine::TweenPtr ItemPreview::Run(std::vector<int> routeIndices, float duration, Ease ease,
                                  bool carry) {
  std::vector<engine::Vec2> points;
  if (!carry) {
    for (int index : routeIndices) {
      const RouteStep& step = kRoute[index];
      std::array<engine::Vec2, 3> curve = Tile::CalculateBezierPath(step.in, step.out, tileWidth);
      for (const engine::Vec2& p : curve) points.push_back(CellCentre(step.cell) + p);
    }
    engine::PathOptions options;
    options.type = engine::PathOptions::Type::CubicBezier;
    options.local = true;
    return Eased(engine::DOPath(*ball_, points, duration, options), ease);
  }
  // Riding a tile that slides down one cell: the crossing of its curve plus the slide so far.
  const RouteStep& step = kRoute[routeIndices.front()];
  engine::Vec2 centre = CellCentre(step.cell);
  engine::Vec2 entry = centre + Tile::GetPathPosition(step.in, tileWidth, step.out);
  engine::Vec2 exit = centre + Tile::GetPathPosition(step.out, tileWidth, step.in);
  constexpr int kSamples = 8;
  for (int i = 1; i <= kSamples; ++i) {
    float t = static_cast<float>(i) / kSamples;
    // Crossing the track and riding the slide each lower the ball by one tile width, so it drops
    // two in all, from the top of cell 6 to the bottom of cell 10. At t = 0.5 it is mid-track on a
    // tile half a cell down.
    points.push_back(entry + (exit - entry) * t + engine::Vec2{0, -tileWidth * t});
  }
  engine::PathOptions options;
  options.type = engine::PathOptions::Type::Linear;
  options.local = true;
  return Eased(engine::DOPath(*ball_, points, duration, options), ease);
}

engine::TweenPtr ItemPreview::TileMove(int image, bool back) {
  engine::Vec2 home = imageHomes_[image];
  CellPos d = kMovables[image].direction;
  // The target comes from the stored home and not from the tile's present place, so repeated
  // rounds cannot add up to a drift.
  engine::Vec2 to = back ? home : home + engine::Vec2{d.x, d.y} * tileWidth;
  return Eased(engine::DOLocalMove(*imageMoves_[image], to, kMoveTime), Ease::InOutSine);
}

// Lasts kFade + kMoveTime + kFade, with the tile sliding in the middle part; Pass relies on this
// layout to time the carried ball. Hand and tile share duration and easing, so the hand stays on
// the tile.
engine::TweenPtr ItemPreview::HandMove(int image) {
  engine::Vec2 home = imageHomes_[image];
  CellPos d = kMovables[image].direction;
  auto s = engine::Sequence::Create();
  engine::NodeRef<engine::Image> hand(hand_);
  s->AppendCallback([hand, home] {
    if (!hand) return;
    hand->SetLocalPosition(home);
    hand->SetLocalScale(1);
    hand->SetAlpha(0);
  });
  s->Append(Eased(engine::DOFade(*hand_, 1, kFade), Ease::InOutSine));
  s->Append(TileMove(image, false));
  s->Join(Eased(engine::DOLocalMove(*hand_, home + engine::Vec2{d.x, d.y} * tileWidth, kMoveTime),
                Ease::InOutSine));
  s->Append(Eased(engine::DOFade(*hand_, 0, kFade), Ease::InOutSine));
  return s;
}

engine::TweenPtr ItemPreview::HandClick() {
  auto s = engine::Sequence::Create();
  engine::NodeRef<engine::Image> hand(hand_);
  engine::Vec2 at = CellCentre(6);
  s->AppendCallback([hand, at] {
    if (!hand) return;
    hand->SetLocalPosition(at);
    hand->SetLocalScale(1);
    hand->SetAlpha(0);
  });
  s->Append(Eased(engine::DOFade(*hand_, 1, kFade), Ease::InOutSine));
  s->Append(Eased(engine::DOScale(*hand_, kPressScale, kPressHalf), Ease::InOutSine));
  s->Append(Eased(engine::DOScale(*hand_, 1.0f, kPressHalf), Ease::InOutSine));
  s->Append(Eased(engine::DOFade(*hand_, 0, kFade), Ease::InOutSine));
  return s;
}

// Needs the tile and icons that GenerateUI makes only in rotation mode. Clockwise goes from 90 to
// 0, the solved position; the other way restores the unsolved one.
engine::TweenPtr ItemPreview::Rotate(bool clockwise) {
  auto s = engine::Sequence::Create();
  s->Append(
      Eased(engine::DORotate(*rorateTile_, clockwise ? 0.0f : 90.0f, kMoveTime), Ease::InOutSine));
  s->Join(Eased(engine::DOFade(*imageRotates_[0], clockwise ? 0.0f : 1.0f, kMoveTime),
                Ease::InOutSine));
  s->Join(Eased(engine::DOFade(*imageRotates_[1], clockwise ? 1.0f : 0.0f, kMoveTime),
                Ease::InOutSine));
  return s;
}

engine::TweenPtr ItemPreview::HideStar(int star) {
  engine::Image& image = *stars_[star];
  auto s = engine::Sequence::Create();
  // The height to reach is read when the sequence is built, so the star has to be back home by
  // then. Without the callback below, the second round would begin 100 too high and climb to 200.
  s->Append(
      Eased(engine::DOLocalMoveY(image, image.LocalPosition().y + kStarRise, 0.5f), Ease::OutSine));
  s->Join(Eased(engine::DOFade(image, 0, 0.5f), Ease::InOutSine));
  engine::NodeRef<engine::Image> ref(&image);
  engine::Vec2 home = CellCentre(kStarCells[star]);
  s->AppendCallback([ref, home] {
    if (ref) ref->SetLocalPosition(home);
  });
  return s;
}

std::shared_ptr<engine::Sequence> ItemPreview::Pass() {
  auto s = engine::Sequence::Create();
  s->Append(ItemAnimation(*itemGuideHint_));
  s->AppendInterval(0.25f);
  auto run1 = [this] {
    auto r = engine::Sequence::Create();
    // Cells 0 and 15 have one open side and count as half a crossing; a whole cell takes one
    // ballDuration, which keeps the pace even. An uncarried run takes 0.5 + 2 + 1 + 2 + 0.5 = 6
    // times ballDuration.
    r->Append(Run({0}, ballDuration / 2, Ease::Linear));
    r->Append(Run({1, 2}, ballDuration * 2, Ease::Linear));
    return r;
  };
  auto run3 = [this](bool carried) {
    auto r = engine::Sequence::Create();
    if (carried) {
      // A carried ball has already passed cell 10 on the tile, so only cell 14 is left before the
      // goal.
      r->Append(Run({5}, ballDuration, Ease::Linear));
    } else {
      r->Append(Run({4, 5}, ballDuration * 2, Ease::Linear));
    }
    r->Append(Run({6}, ballDuration / 2, Ease::Linear));
    return r;
  };
  if (mode_ == Mode::Rotation) {
    s->Append(HandMove(0));
    s->Append(HandClick());
    s->Append(Rotate(true));
    s->Append(HandMove(1));
    s->Append(HandMove(2));
    s->AppendInterval(0.25f);
    s->Append(run1());
    s->Append(Run({3}, ballDuration, Ease::Linear));
    s->Append(run3(false));
  } else if (Moving(mode_)) {
    s->Append(HandMove(0));
    s->Append(run1());
    // The ball run inserted next reaches back from the end of this move by kFade + kMoveTime, to
    // the moment the tile starts sliding, so it must follow this Append directly.
    s->Append(HandMove(3));
    // The carrying tile slides in the middle of the hand's move; the ball rides it.
    s->Insert(s->Duration(false) - kFade - kMoveTime, Run({3}, kMoveTime, Ease::InOutSine, true));
    s->Append(HandMove(2));
    s->Append(run3(true));
  } else {
    s->Append(HandMove(0));
    s->Append(HandMove(1));
    s->Append(HandMove(2));
    s->AppendInterval(0.25f);
    float runStart = s->Duration(false);
    s->Append(run1());
    s->Append(Run({3}, ballDuration, Ease::Linear));
    s->Append(run3(false));
    // The stars go at 0.1875, 0.6875 and 1.1875 seconds into the run. These times are fixed, so a
    // change of ballDuration needs new ones.
    for (int i = 0; i < static_cast<int>(stars_.size()); ++i)
      s->Insert(runStart + 0.1875f + 0.5f * static_cast<float>(i), HideStar(i));
  }
  engine::NodeRef<ItemPreview> self(this);
  s->AppendCallback([self] {
    if (self) self->EndPass();
  });
  return s;
}

std::shared_ptr<engine::Sequence> ItemPreview::Reset() {
  auto s = engine::Sequence::Create();
  s->Append(Eased(engine::DOScale(*ball_, 0.0f, kFade), Ease::InBack));
  engine::NodeRef<engine::Node> ball(ball_);
  engine::Vec2 start = ballStart_;
  s->AppendCallback([ball, start] {
    if (!ball) return;
    ball->SetLocalPosition(start);
  });
  // The reverse of the order in Pass: rotation mode plays 0, turn, 1, 2 and undoes 2, 1, turn, 0.
  std::vector<int> undo = Moving(mode_) ? std::vector<int>{2, 3, 0} : std::vector<int>{2, 1, 0};
  for (int image : undo) {
    if (image == 0 && mode_ == Mode::Rotation) s->Append(Rotate(false));
    s->Append(TileMove(image, true));
  }
  s->Append(Eased(engine::DOScale(*ball_, 1.0f, kFade), Ease::OutBack));
  for (int i = 0; i < static_cast<int>(stars_.size()); ++i) {
    engine::Image& star = *stars_[i];
    engine::NodeRef<engine::Image> ref(&star);
    auto show = engine::Sequence::Create();
    show->AppendCallback([ref] {
      if (!ref) return;
      ref->SetTint(engine::Color::White());
      ref->SetAlpha(1);
      ref->SetLocalScale(0);
    });
    show->Append(Eased(engine::DOScale(star, 1.0f, 0.4f), Ease::OutBack));
    // Counted from the start of this sequence, so the stars return at 0.15, 0.3 and 0.45 seconds,
    // alongside the other steps and not after them.
    s->Insert(0.15f * static_cast<float>(i + 1), show);
  }
  return s;
}

std::shared_ptr<engine::Sequence> ItemPreview::MarkerPass() {
  auto s = engine::Sequence::Create();
  engine::NodeRef<ItemPreview> self(this);
  s->Append(ItemAnimation(*itemHint_));
  s->AppendCallback([self] {
    if (self) self->ShowMarkers();
  });
  s->AppendInterval(1);
  s->AppendCallback([self] {
    if (self) self->CheckMarkers();
  });
  s->AppendInterval(1);
  s->AppendCallback([self] {
    if (!self) return;
    self->HideMarkers();
    self->EndPass();
  });
  return s;
}

void ItemPreview::ShowMarkers() {
  for (TileHint* hint : tileHints_) hint->Show();
  // The looping animation is started in the first round only; later rounds just show the outlines
  // again.
  if (markersWarm_ || tileHints_.empty()) return;
  markersWarm_ = true;
  float t =
      (static_cast<float>(tileHints_.size()) + engine::Random::Value()) * TileHint::animDuration;
  tileHints_.front()->PlayAnimLoop(t);
  TileHint::PrewarmHint(tileHints_, t);
}

void ItemPreview::HideMarkers() {
  for (TileHint* hint : tileHints_) hint->Hide();
}

void ItemPreview::CheckMarkers() {
  const auto& paths = mode_ == Mode::Rotation ? kRotataTilePaths : kTilePaths;
  // Entry i is the track lying in the cell of outline i. Cell 2 has a fitting one in every mode,
  // cell 6 in every mode but rotation, and the other three are empty.
  for (std::size_t i = 0; i < tileHints_.size(); ++i) tileHints_[i]->CheckPath(paths[i]);
}

void ItemPreview::EndPass() {
  ++passes_;
  if (onOnceLoop_) onOnceLoop_();
  // Each pass after the first is made afresh from the board as the last one left it.
  auto next = engine::Sequence::Create();
  if (isGuide_) {
    next->AppendInterval(1);
    next->Append(Pass());
    // Starts at second 1 together with Pass, whose opening icon and dimming cover the board while
    // it is put back. The glass moves no tiles, so it has nothing to reset.
    next->Insert(1, Reset());
  } else {
    next->AppendInterval(1);
    next->Append(MarkerPass());
  }
  tweens_.clear();
  Keep(next);
}

void ItemPreview::OnUpdate(float) {
  engine::Vec2 now = ball_->LocalPosition();
  engine::Vec2 d = now - lastBallPosition_;
  // Steps of 0.01 units or less are ignored, so a resting ball keeps its last heading. Going
  // right, d = (1, 0) gives atan2(-1, 0), which is -90 degrees; straight up gives 0.
  if (d.x * d.x + d.y * d.y > 1e-4f) {
    // The heading part faces the way the ball goes: the signed angle from straight up.
    ballContent_->SetLocalRotation(std::atan2(-d.x, d.y) * 180.0f / 3.14159265f);
  }
  lastBallPosition_ = now;
}

void ItemPreview::OnDestroy() {
  // Each round starts another, so the chain would not end by itself, and its tweens act on child
  // nodes of this one.
  for (const engine::TweenPtr& tween : tweens_) tween->Kill();
  tweens_.clear();
}

}  // namespace tarvex
