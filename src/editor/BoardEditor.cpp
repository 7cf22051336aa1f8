/*
 * Keeps one square level as a grid of tiles that can be edited, joined into a hint path, captured
 * move by move and solved. tiles_ maps each occupied cell to its tile, while startTile_, goalTile_
 * and currentTile_ point at tiles in it and must be updated when one goes. currentTile_ and
 * currentOutPath_ say where the ball stands and how it leaves; MatchNextTile steps along the track
 * from there. moves_ is the history and moveCursor_ its last applied entry, -1 for none.
 * replaying_ blocks further steps while one is animated, and UpdateUndoRedoMoveButton must follow
 * changes to this state.
 */
#include "editor/BoardEditor.h"

#include <algorithm>
#include <cmath>

#include "core/Ball.h"
#include "core/BallProvider.h"
#include "core/TileHint.h"
#include "editor/EditorPalette.h"
#include "editor/LevelEditorController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Graphics.h"
#include "engine/ui/Image.h"
#include "generator/Solver.h"

namespace tarvex {

BoardEditor* BoardEditor::instance = nullptr;

namespace {

constexpr const char* kNeedLevel = "You need to add or load level first";
constexpr float kStarSize = Tile::imageSize * 0.46f;

std::string PathTypeName(Level::PathType type) {
  switch (type) {
    case Level::PathType::Manual:
      return "Manual";
    case Level::PathType::AStar:
      return "AStar";
    case Level::PathType::BFS:
      return "BFS";
  }
  return "Manual";
}

// The start tile's first listed side serves as the ball's way out; a tile without track gives
// none.
std::optional<TileDefs::Path> FirstPath(const Tile& tile) {
  std::vector<TileDefs::Path> sides = tile.Paths();
  if (sides.empty()) return std::nullopt;
  return sides.front();
}

}  // namespace

BoardEditor::BoardEditor(float width) : engine::Node("BoardEditor"), width_(width) {
  instance = this;
  SetPivot({0, 0});
  SetSize({width, width});
  // A press on an empty cell selects it.
  SetRaycastTarget(true);
  tileLayer_ = Create<engine::Node>("Tiles");
  hintLayer_ = Create<engine::Node>("Hints");
  starLayer_ = Create<engine::Node>("Stars");
  ballLayer_ = Create<engine::Node>("Balls");
  for (engine::Node* layer : {tileLayer_, hintLayer_, starLayer_, ballLayer_}) {
    layer->SetPivot({0, 0});
    layer->SetSize({width, width});
    layer->SetRaycastTarget(false);
  }
  // Markers and the ball never take a press meant for the cell under them.
  hintLayer_->SetBlocksRaycasts(false);
  ballLayer_->SetBlocksRaycasts(false);
  auto* highlight = Create<engine::Image>("Highlight", "Art/Editor/highlight.svg");
  highlight->SetRaycastTarget(false);
  highlight->SetBlocksRaycasts(false);
  highlight->SetActive(false);
  highlight_ = highlight;
  ballLayer_->SetActive(false);
  hintLayer_->SetActive(false);
}

BoardEditor::~BoardEditor() {
  // Compares first, so that destroying an older editor does not clear the pointer of a newer one.
  if (instance == this) instance = nullptr;
}

void BoardEditor::OnDestroy() {
  tileSubscriptions_.clear();
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Levels

bool BoardEditor::CheckAddorLoadLevel() {
  if (HasLevel()) return true;
  engine::Log::Error(kNeedLevel);
  return false;
}

void BoardEditor::ResetVariables() {
  // Subscriptions go before the tiles, so no tile can report a move into a board being torn down.
  tileSubscriptions_.clear();
  for (auto& [cell, tile] : tiles_) tile->Destroy();
  DestroyHints();
  boardBuilt_ = false;
  highlight_->SetActive(false);
  // These point at the tiles just destroyed, and the button update at the end reads currentTile_,
  // so they are cleared before it.
  startTile_ = goalTile_ = currentTile_ = nullptr;
  currentOutPath_.reset();
  numStarLoaded_ = 0;
  labels_.tile = "Add Tile";
  labels_.star = "Add Star";
  SetTargetMoveText(0);
  tiles_.clear();
  moves_.clear();
  moveCursor_ = -1;
  captureMode_ = false;
  labels_.capture = "Capture";
  replaying_ = false;
  ballLayer_->SetActive(false);
  hintShowing_ = false;
  hintLayer_->SetActive(false);
  labels_.hint = "Show Hint";
  hintPathSave_.clear();
  UpdateUndoRedoMoveButton();
}

// Needs size_ set by the caller: a board 800 wide with 4 cells a side gets tiles of 200. The width
// and boardBuilt_ come before SelectCell, which returns early on an unbuilt board and places the
// highlight by tile width.
void BoardEditor::LoadBaseBoard() {
  tileWidth_ = width_ / static_cast<float>(size_);
  boardBuilt_ = true;
  highlight_->SetSize({tileWidth_, tileWidth_});
  highlight_->SetActive(true);
  SelectCell({0, 0});
  HideEditButtons();
  ShowEditButtons();
  ballLayer_->SetActive(level_.moveBall);
  labels_.ball = level_.moveBall ? "Del Ball" : "Add Ball";
}

void BoardEditor::HideEditButtons() {
  buttons_.addTile = buttons_.randomFill = buttons_.addStar = buttons_.addRotate =
      buttons_.addBall = false;
}

void BoardEditor::ShowEditButtons() {
  buttons_.generateHint = buttons_.addTile = buttons_.randomFill = true;
  using M = Level::LevelMode;
  M mode = level_.mode;
  // Daily allows stars, rotation and the ball; Challenge stars and the ball; Star and Rotation
  // only their own.
  buttons_.addStar = mode == M::Star || mode == M::Daily || mode == M::Challenge;
  buttons_.addRotate = mode == M::Rotation || mode == M::Daily;
  buttons_.addBall = mode == M::Daily || mode == M::Challenge;
}

void BoardEditor::AddLevel() {
  ResetVariables();
  LevelEditorController* controller = LevelEditorController::instance;
  level_ = Level{};
  level_.size = controller ? controller->boardSize : 4;
  level_.mode = controller ? controller->levelmode : Level::LevelMode::Classic;
  level_.moveBall = level_.mode == Level::LevelMode::Moving;
  size_ = level_.size;
  LoadBaseBoard();
  addLevel_ = true;
}

void BoardEditor::LoadLevel(const Level& record) {
  Level copy = record;
  // Later lines dereference hintPath, so a missing one becomes an empty path.
  if (!copy.hintPath) copy.hintPath.emplace();
  ResetVariables();
  level_ = std::move(copy);
  size_ = level_.size;
  SetTargetMoveText(level_.targetMove);
  LoadBaseBoard();
  const std::vector<TileP> maps = level_.maps.value_or(std::vector<TileP>{});
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      // Cells are stored row by row: with 4 a side, x 2 and y 1 is entry 6. A list that ends early
      // leaves the remaining cells empty.
      std::size_t k = static_cast<std::size_t>(y * size_ + x);
      if (k >= maps.size()) continue;
      TileP p = maps[k];
      if (p.type == Tile::Type::None) continue;
      // Only three stars count; later flags are dropped from the board's copy.
      if (p.hasStar && numStarLoaded_ >= 3) p.hasStar = false;
      if (p.hasStar) ++numStarLoaded_;
      Tile* tile = CreateTile(p, {static_cast<float>(x), static_cast<float>(y)});
      if (p.type == Tile::Type::Goal) goalTile_ = tile;
      if (p.type == Tile::Type::Start) SetStartTile(tile);
    }
  }
  if (!level_.hintPath->empty()) ShowHints(*level_.hintPath);
  loadLevel_ = true;
  if (!level_.hintPath->empty()) hintGenerated_ = true;
  // The cursor is still -1 from the reset, so the stored moves are all ahead of it, ready for
  // redo.
  moves_ = level_.moves.value_or(std::vector<AMove>{});
  PutBallOnStart();
  RefreshLabels();
  UpdateUndoRedoMoveButton();
  engine::Log::Info("Level loaded. Path type: {}.", PathTypeName(level_.pathType));
}

// Writes an entry for every cell, with type None for an empty one, because LoadLevel finds a tile
// by its index alone.
Level BoardEditor::BoardLevel() const {
  Level record = level_;
  record.size = size_;
  std::vector<TileP> maps;
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      Tile* tile = GetTile({static_cast<float>(x), static_cast<float>(y)});
      if (tile) {
        maps.push_back(tile->p());
      } else {
        TileP none;
        none.type = Tile::Type::None;
        maps.push_back(none);
      }
    }
  }
  record.maps = std::move(maps);
  return record;
}

void BoardEditor::SaveLevel() {
  if (!CheckAddorLoadLevel()) return;
  LevelEditorController* controller = LevelEditorController::instance;
  Level record = level_;
  record.targetMove = ControllerTargetMove();
  // With no hint path shown since the reset, the record keeps the one it had.
  if (!hintPathSave_.empty()) record.hintPath = hintPathSave_;
  record.moves = moves_;
  // A capture records a solution for the stored layout, so the layout stays as it was.
  if (!captureMode_) {
    Level board = BoardLevel();
    record.size = board.size;
    record.maps = std::move(board.maps);
  }
  record.pathType = Level::PathType::Manual;
  int world = controller ? controller->worldIndex : 0;
  int number = controller ? controller->levelIndex : 0;
  if (!LevelEditorController::SaveLevel(record, Level::ModeName(record.mode), world, number))
    return;
  // Reached only after a successful save; a failed one leaves level_ as it was.
  level_ = record;
  if (controller) controller->UpdateLoadLevelText(std::nullopt);
  engine::Log::Info("Level saved. Path type: {}.", PathTypeName(record.pathType));
}

// ---------------------------------------------------------------------------------------------
// Palette and tiles

void BoardEditor::OpenListTileScreen() {
  if (!CheckAddorLoadLevel() || !buttons_.addTile) return;
  listTileScreen_ = true;
}

void BoardEditor::OpenListHintScreen() {
  if (!CheckAddorLoadLevel()) return;
  listHintScreen_ = true;
}

// Gives null for an empty cell and also for one off the board, which lets MatchNextTile and
// BallBack look past the edge without a range check.
Tile* BoardEditor::GetTile(CellPos cell) const {
  auto it = tiles_.find(cell);
  return it == tiles_.end() ? nullptr : it->second;
}

// The cell must be empty, since its map entry is overwritten without destroying a tile there. The
// subscription is kept by tile, not by cell, so it stays valid as the tile moves and RemoveTile
// can drop it.
Tile* BoardEditor::CreateTile(const TileP& p, CellPos cell) {
  auto* tile = tileLayer_->Create<Tile>(p, cell, tileWidth_, this);
  tileSubscriptions_[tile] = tile->onTileMoveComplete.Subscribe(
      [this](Tile& t, std::optional<CellPos> to) { OnMoveTileComplete(t, to); });
  tiles_[cell] = tile;
  if (p.hasStar) PlaceStar(*tile);
  tile->SetRotateMarker(p.canRotate);
  return tile;
}

// Forgets the tile everywhere before destroying it. The map entry is found through the tile's own
// position, so that must match its key; moves update both together.
void BoardEditor::RemoveTile(Tile* tile) {
  if (tile == startTile_) startTile_ = nullptr;
  if (tile == goalTile_) goalTile_ = nullptr;
  if (tile == currentTile_) {
    currentTile_ = nullptr;
    currentOutPath_.reset();
  }
  tiles_.erase(tile->position());
  tileSubscriptions_.erase(tile);
  tile->Destroy();
}

void BoardEditor::SetStartTile(Tile* tile) {
  startTile_ = tile;
  currentTile_ = tile;
  currentOutPath_ = FirstPath(*tile);
  PutBallOnStart();
}

// Makes the start tile current even when no ball can be had, so the track can still be followed.
// The ball is fetched once from the provider and reused while its reference holds.
void BoardEditor::PutBallOnStart() {
  if (!startTile_) return;
  currentTile_ = startTile_;
  currentOutPath_ = FirstPath(*startTile_);
  Ball* b = ball();
  if (!b) {
    BallProvider* provider = BallProvider::Instance();
    if (!provider) return;
    b = provider->GetBall(ballLayer_);
    if (!b) return;
    ball_ = engine::NodeRef<engine::Node>(b);
  }
  b->SetLocalScale(tileWidth_ / Tile::imageSize);
  b->SetTile(currentTile_, currentOutPath_);
}

// The reference is typed as a plain node; PutBallOnStart stores a Ball in it, which makes this
// cast valid.
Ball* BoardEditor::ball() const { return static_cast<Ball*>(ball_.Get()); }

void BoardEditor::PlaceStar(Tile& tile) {
  auto* star = starLayer_->Create<engine::Image>("Star", "Art/Stars/star.svg");
  star->SetSize({kStarSize, kStarSize});
  star->SetRaycastTarget(false);
  // The tile keeps the star on its picture, so it slides and turns with the tile.
  tile.LinkStar(star);
}

void BoardEditor::RemoveStar(Tile& tile) {
  if (engine::Node* star = tile.UnlinkStar()) star->Destroy();
}

int BoardEditor::StarCount() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(),
                                        [](const auto& e) { return e.second->p().hasStar; }));
}

// Puts a palette entry into the selected cell, replacing or creating a tile, or removes the tile
// when the entry holds none. SetTileFixed and RotateTile come through here too, so the limits on
// start and goal hold for them.
void BoardEditor::OnTileSelected(int position) {
  if (!buttons_.addTile) return;
  CloseListTileScreen();
  const auto& entries = EditorPalette::Entries();
  if (position < 0 || position >= EditorPalette::kCount) {
    engine::Log::Error("There is no palette entry {}", position);
    return;
  }
  const EditorPalette::Entry& entry = entries[static_cast<std::size_t>(position)];
  Tile* existing = GetTile(selectedPosition_);
  if (entry.tile) {
    TileP copy = *entry.tile;
    // One start per board: a second is refused, but the cell that holds the start may take another
    // start piece.
    if (copy.type == Tile::Type::Start && startTile_ && startTile_ != existing) {
      engine::Log::Error("Start tile already exists");
      return;
    }
    if (copy.type == Tile::Type::Goal && goalTile_ && goalTile_ != existing) {
      engine::Log::Error("Goal tile already exists");
      return;
    }
    Tile* tile = existing;
    if (existing) {
      // Cleared in case the new piece is of another type; the assignments further down set them
      // again if it is not.
      if (existing == startTile_) startTile_ = nullptr;
      if (existing == goalTile_) goalTile_ = nullptr;
      copy.hasStar = existing->p().hasStar;
      copy.canRotate = existing->p().canRotate && copy.type == Tile::Type::Normal;
      // A tile without track never carries a star.
      if (copy.paths->empty()) copy.hasStar = false;
      RemoveStar(*existing);
      existing->SetP(copy);
      if (copy.hasStar) PlaceStar(*existing);
    } else {
      tile = CreateTile(copy, selectedPosition_);
    }
    if (copy.type == Tile::Type::Goal) goalTile_ = tile;
    if (copy.type == Tile::Type::Start) {
      SetStartTile(tile);
    } else if (tile == currentTile_) {
      // The current tile's sides may have changed under the ball, so it goes back to the start
      // tile, if there is one.
      PutBallOnStart();
    }
    labels_.tile = "Edit Tile";
  } else {
    if (existing) RemoveTile(existing);
    labels_.tile = "Add Tile";
  }
  RefreshLabels();
}

// Changes a tile into its fixed twin from the palette; a tile the palette does not know, or one
// without a twin, stays as it is.
void BoardEditor::SetTileFixed() {
  Tile* tile = GetTile(selectedPosition_);
  if (!tile) return;
  std::optional<int> at = EditorPalette::PositionOf(tile->p());
  if (!at) return;
  if (std::optional<int> twin = EditorPalette::FixedCounterpart(*at)) OnTileSelected(*twin);
}

void BoardEditor::RotateTile() {
  Tile* tile = GetTile(selectedPosition_);
  if (!tile) return;
  std::optional<int> at = EditorPalette::PositionOf(tile->p());
  if (!at) return;
  if (std::optional<int> twin = EditorPalette::RotateCounterpart(*at)) OnTileSelected(*twin);
}

void BoardEditor::AddStar() {
  if (!CheckAddorLoadLevel() || !buttons_.addStar) return;
  Tile* tile = GetTile(selectedPosition_);
  if (!tile) return;
  TileP p = tile->p();
  if (p.hasStar) {
    p.hasStar = false;
    RemoveStar(*tile);
    tile->SetP(p);
  } else if (!tile->Paths().empty()) {
    if (StarCount() >= 3) {
      engine::Log::Error("The maximum number of star is 3");
      return;
    }
    p.hasStar = true;
    tile->SetP(p);
    PlaceStar(*tile);
  }
  RefreshLabels();
}

void BoardEditor::AddRotate() {
  if (!CheckAddorLoadLevel() || !buttons_.addRotate) return;
  Tile* tile = GetTile(selectedPosition_);
  if (!tile) return;
  TileP p = tile->p();
  if (p.canRotate) {
    p.canRotate = false;
    tile->SetP(p);
  } else if (p.type == Tile::Type::Normal && !tile->Paths().empty()) {
    p.canRotate = true;
    tile->SetP(p);
  }
  RefreshLabels();
}

void BoardEditor::AddMoveBall() {
  if (!CheckAddorLoadLevel() || !buttons_.addBall) return;
  level_.moveBall = !level_.moveBall;
  ballLayer_->SetActive(level_.moveBall);
  labels_.ball = level_.moveBall ? "Del Ball" : "Add Ball";
  UpdateUndoRedoMoveButton();
}

void BoardEditor::RandomFillLevel() {
  if (!CheckAddorLoadLevel() || !buttons_.randomFill) return;
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      CellPos cell{static_cast<float>(x), static_cast<float>(y)};
      // Only empty cells are filled, and never with a start or goal, so pieces already placed
      // stay.
      if (GetTile(cell)) continue;
      TileP p;
      p.type = engine::Random::Value() < 0.5f ? Tile::Type::Fixed : Tile::Type::Normal;
      p.paths.emplace();
      if (engine::Random::Value() >= 0.5f) {
        int a = engine::Random::Range(0, 4);
        int b = engine::Random::Range(0, 3);
        // With a at 1, the draws 0, 1 and 2 for b become 0, 2 and 3.
        if (b >= a) ++b;  // a second, different side, uniformly
        p.paths->push_back(static_cast<Path>(std::min(a, b)));
        p.paths->push_back(static_cast<Path>(std::max(a, b)));
      }
      CreateTile(p, cell);
    }
  }
  RefreshLabels();
}

void BoardEditor::SelectCell(CellPos cell) {
  if (!boardBuilt_) return;
  if (cell.x < 0 || cell.y < 0 || cell.x >= static_cast<float>(size_) ||
      cell.y >= static_cast<float>(size_)) {
    return;
  }
  selectedPosition_ = cell;
  // The highlight goes to the cell's centre: cell 2 with tiles of 200 gives 500.
  highlight_->SetLocalPosition({(cell.x + 0.5f) * tileWidth_, (cell.y + 0.5f) * tileWidth_});
  RefreshLabels();
}

void BoardEditor::RefreshLabels() {
  Tile* tile = GetTile(selectedPosition_);
  labels_.tile = tile ? "Edit Tile" : "Add Tile";
  labels_.star = tile && tile->p().hasStar ? "Del Star" : "Add Star";
  labels_.rotate = tile && tile->p().canRotate ? "Del Rotate" : "Add Rotate";
}

void BoardEditor::OnPointerDown(const engine::PointerEvent& e) {
  engine::Vec2 local = WorldToLocal(e.position);
  // Checked before truncating, because -80 / 200 would truncate to 0 and select the first cell.
  if (local.x < 0 || local.y < 0) return;
  SelectCell({std::trunc(local.x / tileWidth_), std::trunc(local.y / tileWidth_)});
}

void BoardEditor::OnTilePointerDown(Tile& tile) { SelectCell(tile.position()); }

void BoardEditor::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  if (!boardBuilt_) return;
  const engine::Color cell{52, 58, 74, static_cast<std::uint8_t>(255 * alpha)};
  constexpr float kGap = 4;
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      g.FillRect(
          world,
          {static_cast<float>(x) * tileWidth_ + kGap, static_cast<float>(y) * tileWidth_ + kGap,
           tileWidth_ - 2 * kGap, tileWidth_ - 2 * kGap},
          cell);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Track and hints

bool BoardEditor::MatchNextTile(Tile* tile, std::optional<Path> outPath, Tile*& nextTile,
                                std::optional<Path>& nextTileOutPath) const {
  // True means that the tile beyond outPath has a side facing back. Both results are cleared
  // first, yet nextTile, and even its way out, can be set when the answer is false, so callers
  // must check the answer.
  nextTile = nullptr;
  nextTileOutPath.reset();
  if (!tile || !outPath) return false;
  CellPos offset = TileDefs::Offset(*outPath);
  nextTile = GetTile(tile->position() + offset);
  if (!nextTile) return false;
  std::vector<Path> sides = nextTile->Paths();
  if (sides.empty()) return false;
  std::vector<Path> rest;
  bool entered = false;
  for (Path side : sides) {
    if (TileDefs::Offset(side) + offset == CellPos{}) {
      entered = true;
    } else if (std::find(rest.begin(), rest.end(), side) == rest.end()) {
      rest.push_back(side);
    }
  }
  // One side left over is the way out; with none, as at the end of a track, or several, there is
  // no definite one.
  if (rest.size() == 1) nextTileOutPath = rest.front();
  return entered;
}

bool BoardEditor::CheckConnected() const {
  if (!startTile_ || !goalTile_) return false;
  // The walk starts where the ball stands, which need not be the start tile.
  Tile* tile = currentTile_;
  std::optional<Path> out = currentOutPath_;
  // A walk longer than the board has cells is going round in a loop.
  for (int steps = 0; out && steps <= size_ * size_; ++steps) {
    Tile* next = nullptr;
    std::optional<Path> nextOut;
    if (!MatchNextTile(tile, out, next, nextOut)) return false;
    tile = next;
    out = nextOut;
  }
  return !out && tile == goalTile_;
}

void BoardEditor::GenerateHintPath() {
  if (!CheckAddorLoadLevel() || !buttons_.generateHint) return;
  if (!CheckConnected()) {
    if (!startTile_) {
      engine::Log::Error("Can not generate hint path because there is no start tile");
    } else if (!goalTile_) {
      engine::Log::Error("Can not generate hint path because there is no goal tile");
    } else {
      engine::Log::Error("Can not generate hint path because tiles are not connected");
    }
    return;
  }
  std::vector<CellPos> path{currentTile_->position()};
  Tile* tile = currentTile_;
  std::optional<Path> out = currentOutPath_;
  while (out && tile != goalTile_) {
    Tile* next = nullptr;
    std::optional<Path> nextOut;
    // CheckConnected has just walked this same route, so the result needs no test and next is not
    // null.
    MatchNextTile(tile, out, next, nextOut);
    path.push_back(next->position());
    tile = next;
    out = nextOut;
  }
  ShowHints(path);
  hintShowing_ = true;
  hintLayer_->SetActive(true);
  labels_.hint = "Hide Hint";
  hintGenerated_ = true;
}

void BoardEditor::DestroyHints() {
  for (TileHint* hint : tileHints_) hint->Destroy();
  tileHints_.clear();
}

void BoardEditor::ShowHints(const std::vector<CellPos>& h) {
  DestroyHints();
  TileHint* previous = nullptr;
  // The first and last cells get no marker, so a path of 5 cells has 3. Adding to i instead of
  // subtracting from the size keeps an empty path from wrapping round.
  for (std::size_t i = 1; i + 1 < h.size(); ++i) {
    auto* hint = hintLayer_->Create<TileHint>(h[i], tileWidth_);
    hint->SetPaths({h[i - 1] - h[i], h[i + 1] - h[i]});
    hint->UpdateUI();
    if (i == 1) hint->SetFadeIn(true);
    if (i + 2 == h.size() && i != 1) hint->SetFadeOut(true);
    if (previous) previous->SetNextTileHint(hint);
    previous = hint;
    tileHints_.push_back(hint);
  }
  for (TileHint* hint : tileHints_) {
    hint->Show();
    if (engine::Image* background = hint->background()) background->SetActive(false);
  }
  if (!tileHints_.empty()) {
    // With 3 markers this lies between 3 and 4 durations, and the same time goes to the loop and
    // to the prewarm so they agree.
    float t =
        (engine::Random::Value() + static_cast<float>(tileHints_.size())) * TileHint::animDuration;
    tileHints_.front()->PlayAnimLoop(t);
    TileHint::PrewarmHint(tileHints_, t);
  }
  hintPathSave_ = h;
}

void BoardEditor::ShowHintPath() {
  if (!CheckAddorLoadLevel()) return;
  hintShowing_ = !hintShowing_;
  hintLayer_->SetActive(hintShowing_);
  labels_.hint = hintShowing_ ? "Hide Hint" : "Show Hint";
}

// ---------------------------------------------------------------------------------------------
// Capture

void BoardEditor::SetCaptureMode(bool on) {
  if (!CheckAddorLoadLevel()) return;
  // Set before the button update, which reads it to show undo, redo and the ball step. Each switch
  // also restarts the move count from 0.
  captureMode_ = on;
  labels_.capture = on ? "Stop" : "Capture";
  SetTargetMoveText(0);
  UpdateUndoRedoMoveButton();
  if (on) {
    HideEditButtons();
    listTileScreen_ = false;
  } else {
    ShowEditButtons();
  }
}

bool BoardEditor::CanMove(Tile& tile, CellPos direction) {
  CellPos target = tile.position() + direction;
  if (target.x < 0 || target.y < 0 || target.x >= static_cast<float>(size_) ||
      target.y >= static_cast<float>(size_)) {
    return false;
  }
  return !replaying_ && !GetTile(target);
}

void BoardEditor::RotateTile(Tile& tile, bool clockwise) {
  // Only a turn of the tile under the ball matters: its way out turns along, so the next step
  // follows the track as it now lies.
  if (&tile != currentTile_) return;
  if (currentOutPath_) currentOutPath_ = Tile::GetRotatePath(*currentOutPath_, clockwise);
  if (Ball* b = ball()) b->Rotate(clockwise);
}

void BoardEditor::OnMoveTileComplete(Tile& tile, std::optional<CellPos> newPosition) {
  // Built before SetPosition, while the tile still knows its old cell. Without a new position the
  // move was a turn, recorded with both cells equal.
  AMove move{false, tile.position(), newPosition.value_or(tile.position())};
  if (newPosition) {
    tiles_.erase(tile.position());
    tiles_[*newPosition] = &tile;
    tile.SetPosition(*newPosition);
  }
  RefreshLabels();
  if (!hintGenerated_ && !captureMode_) {
    UpdateUndoRedoMoveButton();
    return;
  }
  SetTargetMoveText(ControllerTargetMove() + 1);
  if (captureMode_) AddMoves(move);
  UpdateUndoRedoMoveButton();
}

void BoardEditor::AddMoves(const AMove& move) {
  // Drops the moves ahead of the cursor: of 5 moves with the cursor at 2, 3 stay, the new one
  // becomes the fourth and the cursor moves to 3.
  moves_.resize(static_cast<std::size_t>(moveCursor_ + 1));
  moves_.push_back(move);
  ++moveCursor_;
}

bool BoardEditor::BallBack(Tile*& previous, std::optional<Path>& previousOut) const {
  previous = nullptr;
  previousOut.reset();
  if (!ball() || !currentTile_) return false;
  // The ball came in through the side of its tile that it does not leave through.
  std::optional<Path> entry;
  for (Path side : currentTile_->Paths()) {
    // With no way out, as at the end of a track, the first side listed counts as the entry; a tile
    // whose only side is the way out has none, and the ball cannot go back.
    if (side != currentOutPath_) {
      entry = side;
      break;
    }
  }
  if (!entry) return false;
  previous = GetTile(currentTile_->position() + TileDefs::Offset(*entry));
  previousOut = TileDefs::Opposite(*entry);
  if (!previous) return false;
  // Only a tile whose track still joins this one is the way back.
  std::vector<Path> sides = previous->Paths();
  return std::find(sides.begin(), sides.end(), *previousOut) != sides.end();
}

// Tests a step of the history against the board as it stands: the tile must be there and Normal,
// and the target free and on the board.
bool BoardEditor::TileCanMove(CellPos from, CellPos by) const {
  Tile* tile = GetTile(from);
  if (!tile || tile->p().type != Tile::Type::Normal) return false;
  CellPos target = from + by;
  if (target.x < 0 || target.y < 0 || target.x >= static_cast<float>(size_) ||
      target.y >= static_cast<float>(size_)) {
    return false;
  }
  return !GetTile(target);
}

void BoardEditor::UpdateUndoRedoMoveButton() {
  Tile* previous = nullptr;
  std::optional<Path> previousOut;
  bool canBack = BallBack(previous, previousOut);
  Tile* next = nullptr;
  std::optional<Path> nextOut;
  bool canForward = MatchNextTile(currentTile_, currentOutPath_, next, nextOut);
  // A ball step is recorded with two default cells, which are equal as well, so moveBall has to be
  // tested before equal cells can mean a turn.
  auto turn = [](const AMove& m) { return !m.moveBall && m.fromPosition == m.toPosition; };
  bool undo = false, redo = false;
  // Undo looks at the move under the cursor and redo at the one after it: of 3 moves with the
  // cursor at 0, undo tests move 0 and redo move 1.
  if (moveCursor_ >= 0 && moveCursor_ < static_cast<int>(moves_.size())) {
    const AMove& m = moves_[static_cast<std::size_t>(moveCursor_)];
    undo = turn(m) || (m.moveBall && canBack) ||
           (!m.moveBall && TileCanMove(m.toPosition, m.fromPosition - m.toPosition));
  }
  if (moveCursor_ + 1 < static_cast<int>(moves_.size())) {
    const AMove& m = moves_[static_cast<std::size_t>(moveCursor_ + 1)];
    redo = turn(m) || (m.moveBall && canForward) ||
           (!m.moveBall && TileCanMove(m.fromPosition, m.toPosition - m.fromPosition));
  }
  // Whether a button shows depends on the capture mode, whether it works on the board; Undo and
  // Redo test both flags and then rely on these checks.
  buttons_.undo = buttons_.redo = captureMode_;
  buttons_.moveBall = captureMode_ && level_.moveBall;
  buttons_.undoEnabled = undo && !replaying_;
  buttons_.redoEnabled = redo && !replaying_;
  buttons_.moveBallEnabled = canForward && !replaying_;
}

// The starting cell must hold a tile, which the enabled flags have ensured. The map and position
// change at once, while replaying_, raised by the caller, stays up until the slide ends.
void BoardEditor::SlideSilently(CellPos from, CellPos to) {
  Tile* tile = GetTile(from);
  tiles_.erase(from);
  tiles_[to] = tile;
  tile->SetPosition(to);
  tile->Move(to, false, [this] {
    replaying_ = false;
    UpdateUndoRedoMoveButton();
  });
}

void BoardEditor::Undo() {
  if (!buttons_.undo || !buttons_.undoEnabled || replaying_) return;
  const AMove m = moves_[static_cast<std::size_t>(moveCursor_)];
  replaying_ = true;
  UpdateUndoRedoMoveButton();
  auto done = [this] {
    replaying_ = false;
    UpdateUndoRedoMoveButton();
  };
  if (m.moveBall) {
    Tile* previous = nullptr;
    std::optional<Path> previousOut;
    BallBack(previous, previousOut);
    // The ball's state changes only when its way back is finished, and the reference covers a tile
    // removed in the meantime.
    engine::NodeRef<Tile> back(previous);
    ball()->Undo(previous, previousOut, [this, done, back, previousOut] {
      if (Tile* tile = back.Get()) {
        currentTile_ = tile;
        currentOutPath_ = previousOut;
        // The ball stands on the tile it went back to, ready to go either way again.
        if (Ball* b = ball()) b->SetTile(tile, previousOut);
      }
      done();
    });
  } else if (m.fromPosition == m.toPosition) {
    GetTile(m.fromPosition)->Rotate(false, false, done);
  } else {
    SlideSilently(m.toPosition, m.fromPosition);
  }
  // Ball steps are not counted as moves, so only slides and turns lower the count.
  if (!m.moveBall) SetTargetMoveText(ControllerTargetMove() - 1);
  --moveCursor_;
}

void BoardEditor::Redo() {
  if (!buttons_.redo || !buttons_.redoEnabled || replaying_) return;
  ++moveCursor_;
  const AMove m = moves_[static_cast<std::size_t>(moveCursor_)];
  if (m.moveBall) {
    // Already in the history, so it is not recorded again; that would also cut off the moves after
    // it.
    StepBall(false);
    return;
  }
  replaying_ = true;
  UpdateUndoRedoMoveButton();
  if (m.fromPosition == m.toPosition) {
    GetTile(m.fromPosition)->Rotate(true, false, [this] {
      replaying_ = false;
      UpdateUndoRedoMoveButton();
    });
  } else {
    SlideSilently(m.fromPosition, m.toPosition);
  }
  SetTargetMoveText(ControllerTargetMove() + 1);
}

void BoardEditor::MoveBall() {
  if (!CheckAddorLoadLevel() || !buttons_.moveBall || replaying_) return;
  StepBall(true);
}

void BoardEditor::StepBall(bool record) {
  Tile* next = nullptr;
  std::optional<Path> nextOut;
  if (!ball() || !MatchNextTile(currentTile_, currentOutPath_, next, nextOut)) {
    engine::Log::Error("Next tile are not connected");
    UpdateUndoRedoMoveButton();
    return;
  }
  replaying_ = true;
  currentTile_ = next;
  currentOutPath_ = nextOut;
  ball()->SetTile(next, nextOut);
  if (record) AddMoves(AMove{true, {}, {}});
  UpdateUndoRedoMoveButton();
  ball()->Move([this] {
    replaying_ = false;
    UpdateUndoRedoMoveButton();
  });
}

// Ends any capture first, then solves the board as it stands. A failed solve returns before the
// history is touched.
void BoardEditor::Solve() {
  if (!CheckAddorLoadLevel()) return;
  if (captureMode_) SetCaptureMode(false);
  Level board = BoardLevel();
  LevelGenerate::SolveResult result;
  try {
    result = LevelGenerate::Solver::Solve(board);
  } catch (const std::exception& e) {
    engine::Log::Error("Can not solve the level: {}", e.what());
    return;
  }
  if (!result.solvable) {
    if (result.optimal) {
      engine::Log::Error("The level has no solution");
    } else {
      engine::Log::Error("No solution found within the solver's budget");
    }
    return;
  }
  PutBallOnStart();
  moves_ = result.solution;
  // All of the solution lies ahead of the cursor, so once capture is on, redo plays it from the
  // first move.
  moveCursor_ = -1;
  SetTargetMoveText(result.moves);
  UpdateUndoRedoMoveButton();
  engine::Log::Info("Solved in {} moves ({}).", result.moves,
                    result.optimal ? "proven shortest" : "shortest not proven");
}

// True while a tile or the ball is animated, or a replayed step has not reported its end.
bool BoardEditor::Busy() const {
  for (const auto& [cell, tile] : tiles_) {
    if (tile->IsAnimActive()) return true;
  }
  Ball* b = ball();
  return replaying_ || (b && b->IsMoving());
}

void BoardEditor::SetTargetMoveText(int value) {
  if (LevelEditorController* controller = LevelEditorController::instance)
    controller->SetTargetMoveInput(std::to_string(value));
}

int BoardEditor::ControllerTargetMove() const {
  LevelEditorController* controller = LevelEditorController::instance;
  return controller ? controller->targetMove : 0;
}

}  // namespace tarvex
