/*
 * Runs one level: it builds a BoardState from the level record, creates the tiles, ball and
 * countdown that show it, and keeps both in step as moves arrive. A finished tile move goes
 * through OnMoveTileComplete, which records it, updates the state, tests the track and settles the
 * status. The ball has its own loop: MoveBallAcross starts a crossing and OnMoveBallComplete steps
 * to the next tile and starts another, until no step is possible. LoadLevel adds tiles without
 * removing old ones, so ResetLevel calls DestroyTiles first.
 */
#include "core/Board.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Ball.h"
#include "core/BallProvider.h"
#include "core/BoardButton.h"
#include "core/GuideMove.h"
#include "core/StartTimer.h"
#include "core/TileHint.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/header/DailyGameHeader.h"
#include "core/header/GameHeader.h"
#include "core/level/BoardRules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Audio.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/AchievementStrategy.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/ThemeStrategy.h"

namespace tarvex {

using engine::Vec2;
using Strategy = Corvane::Strategy::ChallengeStrategy;

Board* Board::instance = nullptr;

Board::Board(float width) : engine::Node("Board"), width_(width) {
  instance = this;
  SetPivot({0, 0});
  SetSize({width, width});
  hintBackgroundLayer_ = Create<engine::Node>("HintBackgrounds");
  tileLayer_ = Create<engine::Node>("Tiles");
  hintLayer_ = Create<engine::Node>("Hints");
  starLayer_ = Create<engine::Node>("Stars");
  ballLayer_ = Create<engine::Node>("Balls");
  timerLayer_ = Create<engine::Node>("Countdown");
  guideLayer_ = Create<engine::Node>("Guide");
  for (engine::Node* layer : {hintBackgroundLayer_, tileLayer_, hintLayer_, starLayer_, ballLayer_,
                              timerLayer_, guideLayer_}) {
    layer->SetPivot({0, 0});
    layer->SetSize({width, width});
  }
  controls_.CreateHeader();
  controls_.CreateButtons();
  if (Corvane::Strategy::ContrastStrategy::Props::IsUseGuideHint()) hints_.hintTimer_.Start();
}

Board::~Board() {
  // A newer board may have taken over the pointer by now, and its entry must survive the end of
  // this one.
  if (instance == this) instance = nullptr;
}

void Board::OnDestroy() {
  // These subscriptions hold callbacks that capture this board, so they are dropped as it goes
  // away.
  tileSubscriptions_.clear();
  controls_.buttonSubscriptions_.clear();
  controls_.timeUp_ = {};
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Modes

bool Board::InChallenge() const {
  // The stored mode counts as well as the loaded level's, so the answer can be true before any
  // level is loaded.
  return level_.mode == Level::LevelMode::Challenge ||
         Prefs::GetCurrentMode() == Level::LevelMode::Challenge;
}

bool Board::InDaily() const {
  return level_.mode == Level::LevelMode::Daily ||
         Prefs::GetCurrentMode() == Level::LevelMode::Daily;
}

bool Board::InStarMode() const { return level_.mode == Level::LevelMode::Star; }

// ---------------------------------------------------------------------------------------------
// Loading

void Board::LoadLevel(const Level& level, bool hideHint) {
  level_ = level;
  if (!level_.hintPath) level_.hintPath.emplace();
  // FromLevel builds a fresh state, so the move count is carried over by hand. ResetLevel sets it
  // to zero afterwards.
  const int moves = state_.moves;
  state_ = BoardState::FromLevel(level_);
  state_.moves = moves;
  size_ = level_.size;
  hints_.DestroyHints();
  for (int cell = 0; cell < size_ * size_; ++cell) {
    // Empty cells get no tile, so GetTile returns null for them.
    if (!state_.Empty(cell)) CreateTile(state_.At(cell), state_.PositionOf(cell));
  }

  hints_.PrepareHints();
  history_.guideMoves_.clear();
  if (level_.moves) history_.guideMoves_.assign(level_.moves->begin(), level_.moves->end());
  if (hideHint) {
    hints_.HideAllHint();
  } else if (hints_.hintShowing_) {
    // The fresh outlines take over from the ones thrown away.
    hints_.ShowHint();
  }

  // Needs the tiles first: the ball and the countdown are both placed on currentTile_, which
  // CreateTile sets when it meets the start tile.
  CreateBall();
  if (InChallenge()) challenge_.SetupChallengeLevel();
  CreateStartTimer();
  controls_.SetControls();

  Ball* b = ball();
  // There is no ball without a provider and no countdown without a start tile. The stars and
  // buttons are still set up in that case.
  if (!b || !startTimer()) {
    stars_.InitStar();
    controls_.UpdateGameButtons();
    return;
  }
  if (level_.moveBall) {
    startTimer()->SetActive(true);
    b->SetMoveType(Ball::MoveType::MovingMode).SetAccelerateType(Ball::AccelerateType::Normal);
    // The crossing is started and then held at once under the board's id. When the countdown ends,
    // OnStartTimerEnd just has to release that id for the ball to roll.
    MoveBallAcross();
    pauses_.BallPause(kBoardPauseId);
  } else {
    startTimer()->SetActive(false);
    b->SetMoveType(Ball::MoveType::Normal);
  }
  stars_.InitStar();
  controls_.UpdateGameButtons();
}

void Board::CreateTile(const TileP& p, CellPos position) {
  // A board 1000 wide with 4 cells a side gives tiles 250 wide.
  float tileWidth = width_ / static_cast<float>(size_);
  auto* tile = tileLayer_->Create<Tile>(p, position, tileWidth, this);
  // The variant in force; the game initialises the variants long before any board exists.
  tile->setIsQuickMove(Corvane::Strategy::ContrastStrategy::UserQuickMoveType() ==
                       Corvane::Strategy::ContrastStrategy::QuickMoveType::Quick);
  // The subscription is kept in tileSubscriptions_ so that DestroyTiles can end it together with
  // the tile.
  tileSubscriptions_.push_back(tile->onTileMoveComplete.Subscribe(
      [this](Tile& t, std::optional<CellPos> to) { OnMoveTileComplete(t, to); }));
  tiles_[position] = tile;
  if (p.type == Tile::Type::Goal) goalTile_ = tile;
  if (p.type == Tile::Type::Start) {
    startTile_ = tile;
    // The ball begins on the start tile; from then on currentTile_ follows the ball while
    // startTile_ stays.
    currentTile_ = tile;
  }
  if (p.hasStar) {
    // A star sits on the track in the middle of its tile, small enough to leave the track readable.
    constexpr float kStarSize = Tile::imageSize * 0.46f;
    auto* star = starLayer_->Create<engine::Image>("Star", "Art/Stars/star.svg");
    star->SetSize({kStarSize, kStarSize});
    star->SetRaycastTarget(false);
    tile->LinkStar(star);
    // The tile parents the star to its picture; the star layer draws it above every tile.
    star->SetParent(starLayer_, true);
  }
  tile->SetRotateMarker(p.canRotate);
}

void Board::DestroyTiles() {
  tileSubscriptions_.clear();
  for (auto& [position, tile] : tiles_) tile->Destroy();
  tiles_.clear();
  // These point into the tiles just destroyed, so they are cleared before the next load sets them
  // again.
  startTile_ = goalTile_ = currentTile_ = nullptr;
  state_.ballOut.reset();
}

void Board::CreateBall() {
  // The ball takes its own layer with it.
  if (Ball* old = ball()) old->Destroy();
  BallProvider* provider = BallProvider::Instance();
  if (!provider) {
    engine::Log::Error("Board: no ball provider, the level has no ball");
    return;
  }
  Ball* b = provider->GetBall(ballLayer_);
  if (!b) return;
  // Scales the ball by the ratio of tile width to tile picture: a 250 wide tile gives 250 /
  // Tile::imageSize.
  b->SetLocalScale(width_ / static_cast<float>(size_) / Tile::imageSize);
  b->SetTile(currentTile_, state_.ballOut);
  ball_ = engine::NodeRef<engine::Node>(b);
}

// The ref is typed as a plain node because the header just forward-declares Ball. The cast is
// valid as long as nothing but a Ball is stored in ball_; startTimer_ follows the same rule.
Ball* Board::ball() const { return static_cast<Ball*>(ball_.Get()); }

StartTimer* Board::startTimer() const { return static_cast<StartTimer*>(startTimer_.Get()); }

void Board::CreateStartTimer() {
  if (StartTimer* old = startTimer()) old->Destroy();
  // Comes before the early return, so a board without a start tile does not keep a ref to the old
  // countdown.
  startTimer_.Reset();
  if (!currentTile_) return;
  auto* timer = timerLayer_->Create<StartTimer>();
  timer->SetLocalPosition(currentTile_->localPosition());
  startTimer_ = engine::NodeRef<engine::Node>(timer);
  int seconds = IsGuideMove() ? 0 : kCountdownSeconds;
  timer->Init(seconds, currentTile_, [this] { OnStartTimerEnd(); });
}

void Board::OnStartTimerEnd() {
  // The end step may run twice (a forced end); both runs must be harmless.
  if (state_.status != LevelStatus::Playing) return;
  if (IsGuideMove()) {
    // In guided play the end of the countdown frees the ball if the guide calls for a ball step
    // now. Otherwise the hold stays, and OnMoveTileComplete asks again after the next tile move.
    if (history_.CheckGuideMoveBall()) {
      if (Ball* b = ball()) b->SetAccelerateType(Ball::AccelerateType::Hint);
      pauses_.BallResume(kBoardPauseId);
    }
    return;
  }
  pauses_.BallResume(kBoardPauseId);
}

void Board::ResetLevel(const Level& level, bool hideHint) {
  DestroyTiles();
  levelScore_ = LevelScore::Star0;
  LoadLevel(level, hideHint);
  history_.moves_.clear();
  // -1 stands for no move made: OnMoveTileComplete keeps moveCursor_ + 1 entries, which is then
  // zero.
  history_.moveCursor_ = -1;
  setCurrentMove(0);
  setRemainMove(targetMove_);
  controls_.UpdateUndoRedoButton();
}

// ---------------------------------------------------------------------------------------------
// Rules

Tile* Board::GetTile(CellPos position) const {
  auto it = tiles_.find(position);
  return it == tiles_.end() ? nullptr : it->second;
}

bool Board::IsLevelComplete() const { return listener_ && listener_->IsLevelComplete(); }

bool Board::CanMove(Tile& tile, CellPos direction) {
  if (state_.status != LevelStatus::Playing) return false;
  // A ball rushing at guide or accelerate speed locks the board.
  if (Ball* b = ball(); b && b->TypeAccelerate() != Ball::AccelerateType::Normal) return false;
  CellPos target = tile.position() + direction;
  if (!IsGuideMove()) return BoardRules::CanSlide(state_, tile.position(), target);
  // Guided play with no moves left refuses every slide; with moves left, the slide must match the
  // front one in both its start and its target.
  if (history_.guideMoves_.empty()) return false;
  const AMove& next = history_.guideMoves_.front();
  return !next.moveBall && next.fromPosition == tile.position() && next.toPosition == target;
}

bool Board::CanRotate(Tile& tile) {
  // A finished or failed board stays as it is: a turn would change a track the result is
  // already based on.
  if (state_.status != LevelStatus::Playing) return false;
  if (Ball* b = ball(); b && b->TypeAccelerate() != Ball::AccelerateType::Normal) return false;
  if (!IsGuideMove()) return true;
  if (history_.guideMoves_.empty()) return false;
  // A turn is stored as a move that ends where it starts, the same form OnMoveTileComplete writes
  // when it gets no new position.
  const AMove& next = history_.guideMoves_.front();
  return !next.moveBall && next.fromPosition == tile.position() &&
         next.fromPosition == next.toPosition;
}

void Board::RotateTile(Tile& tile, bool clockwise) {
  if (int cell = state_.CellOf(tile.position()); cell >= 0)
    BoardRules::Turn(state_, cell, clockwise);
  ValidateState();
  // The ball turns with the tile it is on; turning any other tile leaves it alone.
  if (&tile != currentTile_) return;
  if (Ball* b = ball()) b->Rotate(clockwise);
}

void Board::ChangeTilePosition(Tile& tile, std::optional<CellPos> newPosition) {
  // No new position means a turn, whose change to the state is made in RotateTile.
  if (!newPosition) return;
  auto it = tiles_.find(tile.position());
  // Erases the entry only if it still names this tile, since another tile may already have been
  // entered at that position.
  if (it != tiles_.end() && it->second == &tile) tiles_.erase(it);
  // Both cells are looked up before SetPosition below, after which tile.position() would give the
  // new place.
  const int from = state_.CellOf(tile.position());
  const int to = state_.CellOf(*newPosition);
  if (from >= 0 && to >= 0) BoardRules::Slide(state_, from, to);
  ValidateState();
  tile.SetPosition(*newPosition);
  tiles_[*newPosition] = &tile;
  if (hints_.hintShowing_) hints_.CheckHintPathVaild();
}

bool Board::MatchNextTile(Tile* tile, std::optional<Path> outPath, Tile*& nextTile,
                          std::optional<Path>& nextTileOutPath) const {
  // A null tile goes to the rules as cell -1. The returned flag and nextTile are separate answers:
  // nextTile is null when the step has no cell or that cell has no tile.
  const BoardRules::Step step =
      BoardRules::NextTile(state_, tile ? state_.CellOf(tile->position()) : -1, outPath);
  nextTile = step.cell >= 0 ? GetTile(state_.PositionOf(step.cell)) : nullptr;
  nextTileOutPath = step.out;
  return step.joined;
}

bool Board::CheckComplete(int& collect) const {
  const BoardRules::Walk walk = BoardRules::WalkFromBall(state_);
  collect = walk.stars;
  return walk.complete;
}

void Board::OnMoveTileComplete(Tile& tile, std::optional<CellPos> newPosition) {
  // Taken before ChangeTilePosition runs, while the tile still reports its old position.
  AMove entry{false, tile.position(), newPosition.value_or(tile.position())};
  // A new move discards whatever could be redone: with five moves and the cursor at 2 after two
  // undos, three entries stay and the new one becomes the fourth.
  history_.moves_.resize(static_cast<std::size_t>(history_.moveCursor_ + 1));
  if (IsGuideMove() && !history_.guideMoves_.empty() && !history_.guideMoves_.front().moveBall &&
      history_.guideMoves_.front().fromPosition == entry.fromPosition &&
      history_.guideMoves_.front().toPosition == entry.toPosition) {
    history_.guideMoves_.pop_front();
  }
  history_.moves_.push_back(entry);
  history_.moveCursor_ = static_cast<int>(history_.moves_.size()) - 1;
  controls_.UpdateUndoRedoButton();
  ChangeTilePosition(tile, newPosition);
  setCurrentMove(state_.moves + 1);
  setRemainMove(remainMove_ - 1);

  int collect = 0;
  // Completion is tested before the daily limit, so with a target of 10 a tenth move that
  // completes the track wins, and one that does not fails the level.
  if (CheckComplete(collect)) {
    state_.status = LevelStatus::Completed;
    if (!InChallenge()) {
      int n = CalculateStarCount(collect);
      levelScore_ = static_cast<LevelScore>(n);
      Prefs::SetCurrentNumStar(Prefs::currentWorld(), Prefs::currentLevel(), n);
      // Stars won by the move count have no track stars to fly up: the header's slots fill at
      // once, as the win dialog will show them.
      if (!InStarMode() && !InDaily()) {
        for (int i = 0; i < n; ++i) stars_.ShowHeaderStar(i, true);
      }
    }
  } else if (InDaily() && state_.moves >= level_.targetMove) {
    state_.status = LevelStatus::Failed;
    levelScore_ = LevelScore::Failure;
    if (listener_) listener_->OnFailed();
    if (listener_) listener_->OnBallDestroy();
  } else if (InChallenge()) {
    // In a challenge, a move that leaves the track incomplete ends the countdown by force and sets
    // the ball rolling, unless another pause id is held.
    pauses_.SkipStartTimer(true);
  }

  if (state_.status == LevelStatus::Completed) {
    if (StartTimer* timer = startTimer()) timer->StopAndComplete();
    history_.HideGuideHand();
    // The track is complete, so the board's hold is released; a dialog's id would still keep the
    // ball waiting.
    pauses_.BallResume(kBoardPauseId);
    // A best of -1 means none is stored yet, so any result is taken. Otherwise 10 moves replace
    // 12, but an equal count changes nothing.
    if (!InChallenge() && (state_.moves < bestMove_ || bestMove_ == -1)) {
      setBestMove(state_.moves);
      Prefs::setBestMove(state_.moves);
    }
    if (Ball* b = ball()) b->SetMoveType(Ball::MoveType::Normal);
    // A ball already crossing a tile keeps that crossing and its completion step.
    MoveBallAcross();
    if (listener_) listener_->OnComplete();
    hints_.HideAllHint();
  } else if (state_.status == LevelStatus::Playing && IsGuideMove()) {
    history_.UpdateGuideHand();
    // The move just made may have brought the guide to a ball step, so the ball is let go at hint
    // speed; OnMoveBallComplete holds it again afterwards.
    if (history_.CheckGuideMoveBall()) {
      if (Ball* b = ball()) b->SetAccelerateType(Ball::AccelerateType::Hint);
      pauses_.BallResume(kBoardPauseId);
    }
  }
}

void Board::MoveBallAcross() {
  Ball* b = ball();
  if (!b) return;
  std::function<void()> middle;
  if (currentTile_ && currentTile_->p().hasStar) {
    // Held through a ref because the tile can be destroyed, by a reset for example, before the
    // ball reaches the middle.
    engine::NodeRef<Tile> tile(currentTile_);
    middle = [this, tile] {
      if (Tile* t = tile.Get()) stars_.CollectTileStar(*t);
    };
  }
  // Guards the completion step: if the board is gone when the crossing ends, nothing is called on
  // it.
  engine::NodeRef<engine::Node> self(this);
  b->Move(
      [this, self] {
        if (self) OnMoveBallComplete();
      },
      middle);
}

void Board::OnMoveBallComplete() {
  Ball* b = ball();
  if (!b) return;
  // A successful step has already moved the ball in state_, so the tile and exit shown are read
  // from there.
  if (BoardRules::StepBall(state_)) {
    ValidateState();
    currentTile_ = GetTile(state_.PositionOf(state_.ball));
    b->SetTile(currentTile_, state_.ballOut);
    MoveBallAcross();
    // Guided play advances tile by tile: the next crossing has been started, but it is held again
    // unless the guide asks for another ball step.
    if (state_.status == LevelStatus::Playing && IsGuideMove() && !history_.CheckGuideMoveBall()) {
      b->SetAccelerateType(Ball::AccelerateType::Normal);
      pauses_.BallPause(kBoardPauseId);
    }
  } else if (state_.status == LevelStatus::Completed) {
    OnMoveBallToGoal();
  } else {
    // The ball ran off an incomplete track. Outside a challenge that fails the level and destroys
    // the ball; in a challenge the status and the ball are left as they are and the listener alone
    // is told.
    if (!InChallenge()) {
      state_.status = LevelStatus::Failed;
      levelScore_ = LevelScore::Failure;
      b->Destroy([this] {
        if (listener_) listener_->OnBallDestroy();
      });
    }
    if (listener_) listener_->OnFailed();
  }
}

// ---------------------------------------------------------------------------------------------
// Dragging

void Board::StopAllDragging() {
  for (auto& [position, tile] : tiles_) tile->StopDragging();
}

// ---------------------------------------------------------------------------------------------
// Counters, stars and score

void Board::setCurrentMove(int value) {
  // The move count lives in state_, where the rules read it, unlike the target, best and remaining
  // counts, which are board fields.
  state_.moves = value;
  if (controls_.header_) controls_.header_->SetCurrentMove(value);
}

void Board::setTargetMove(int value) {
  targetMove_ = value;
  if (controls_.header_) controls_.header_->SetTargetMove(value);
}

void Board::setBestMove(int value) {
  bestMove_ = value;
  if (controls_.header_) controls_.header_->SetBestMove(value);
}

void Board::setRemainMove(int value) {
  remainMove_ = value;
  if (controls_.header_) controls_.header_->SetRemainMove(value);
}

int Board::CalculateStarCount(int collect) const {
  return BoardRules::StarCount(level_.mode, targetMove_, state_.moves, collect);
}

void Board::ValidateState() const {
  // Boards of broken test records (no start, say) have nothing to hold to.
  if (state_.start >= 0 && state_.goal >= 0) state_.Validate();
}

void Board::OnMoveBallToGoal() {
  if (!InChallenge()) {
    // Uses the stars the ball actually picked up, while OnMoveTileComplete counted those along the
    // walked track. The stored number can rise but not fall: a result of 2 leaves a stored 3
    // untouched.
    int n = CalculateStarCount(stars_.starCollected_);
    if (stars_.StoredNumStar() < n)
      Prefs::SetNumStar(Prefs::currentWorld(), Prefs::currentLevel(), n);
  }
  if (listener_) listener_->OnBallToGoal();
  engine::Audio::Instance().PlaySound("BallEnd", 1.0f);
}

void Board::UpdateBall() {
  BallProvider* provider = BallProvider::Instance();
  // Does nothing when there is no ball in play or no provider can be had.
  if (Ball* b = ball(); b && provider) {
    provider->UpdateBall(Corvane::Strategy::ThemeStrategy::CurrentBall(), *b);
  }
}

}  // namespace tarvex
