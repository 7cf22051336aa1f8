#pragma once
// One game scene's board: the tiles and the ball that show a BoardState, played by BoardRules
// (which slides and turns are legal, the walk along the track, the ball's way from tile to
// tile, which stars count). Its parts: BoardControls (header, control row, labels), BoardHints,
// BoardStars, BoardHistory (undo, redo, the guide's moves), BallPauses and ChallengeRun.
//
// The board's states, which combine freely:
// - level status: Playing until a move completes the track (Completed) or the ball runs off it
//   or a daily level runs out of moves (Failed); only Playing takes moves.
// - ball pauses: the ball rolls only while no pause request is held (the board's own id for
//   the countdown and guided steps, the dialog id while one is open).
// - guide: while guiding (a tutorial) or while the guide hint shows, only the solution's next
//   move is allowed, the ball steps when the solution says so, and undo and redo are off.
// - countdown: a moving level's ball waits for the start countdown (a move in a challenge, or
//   the accelerate control, skips it).
// - hand-over: in a challenge run the next level slides in from the right and takes the ball
//   from the old goal before its countdown runs on; no input until the listener's
//   ResetComplete.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/BallPauses.h"
#include "core/BoardControls.h"
#include "core/BoardHints.h"
#include "core/BoardHistory.h"
#include "core/BoardStars.h"
#include "core/ChallengeRun.h"
#include "core/IBoardListener.h"
#include "core/Tile.h"
#include "core/header/IGameHeader.h"
#include "core/level/AMove.h"
#include "core/level/BoardDefs.h"
#include "core/level/BoardState.h"
#include "core/level/CellPos.h"
#include "core/level/Level.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/runtime/CorvaneTimer.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class Ball;
class BoardButton;
class ChallengeGameHeader;
class StartTimer;
class TileHint;

class Board : public engine::Node, public BoardDefs, public Tile::Owner {
 public:
  using Path = Tile::Path;

  // Pause request ids: the board's own hold (countdown, guides) and any open dialog.
  static constexpr int kBoardPauseId = 0;
  static constexpr int kDialogPauseId = 1;

  static Board* instance;

  using HintType = BoardHints::HintType;
  // Seconds of play before the hint controls start to jiggle, and the pause between jiggles.
  static constexpr float kHintReminderDelay = 30;
  static constexpr float kJiggleInterval = 10;

  // `width` is the board's edge in its own units; the header is chosen by the player's current
  // mode, as stored in the progress records.
  explicit Board(float width = 1000);
  ~Board() override;

  void SetListener(IBoardListener* listener) { listener_ = listener; }
  IBoardListener* Listener() const { return listener_; }

  // ---- loading ----
  void LoadLevel(const Level& level, bool hideHint);
  void ResetLevel(const Level& level, bool hideHint);
  // The counters and header texts when the scene starts, after the first load.
  void StartScene() { controls_.StartScene(); }

  // ---- rules ----
  bool CanMove(Tile& tile, CellPos direction) override;
  bool CanRotate(Tile& tile) override;
  void RotateTile(Tile& tile, bool clockwise) override;
  bool IsLevelComplete() const override;
  void OnMoveTileComplete(Tile& tile, std::optional<CellPos> newPosition);
  void ChangeTilePosition(Tile& tile, std::optional<CellPos> newPosition);
  bool MatchNextTile(Tile* tile, std::optional<Path> outPath, Tile*& nextTile,
                     std::optional<Path>& nextTileOutPath) const;
  bool CheckComplete(int& collect) const;
  void OnMoveBallComplete();
  Tile* GetTile(CellPos position) const;
  static CellPos GetPathVector(Path path) { return TileDefs::Offset(path); }

  // ---- pausing, countdown, acceleration ----
  void Pause(int id) { pauses_.Pause(id); }
  void Resume(int id) { pauses_.Resume(id); }
  void BallPause(int id) { pauses_.BallPause(id); }
  void BallResume(int id) { pauses_.BallResume(id); }
  void SkipStartTimer(bool force) { pauses_.SkipStartTimer(force); }
  void AcceMove() { pauses_.AcceMove(); }
  void StopAcceMove() { pauses_.StopAcceMove(); }
  void StopAllDragging();

  // ---- history and guides ----
  void UndoMove() { history_.UndoMove(); }
  void RedoMove() { history_.RedoMove(); }
  void UpdateUndoRedoButton() { controls_.UpdateUndoRedoButton(); }
  void Guide() { history_.Guide(); }
  std::optional<AMove> GetGuideMove() const { return history_.GetGuideMove(); }
  bool CheckGuideMoveBall() { return history_.CheckGuideMoveBall(); }
  bool IsGuideMove() const { return isGuiding_ || guideHintShowing_; }
  // The guide hint drives the level while it shows.
  void SetGuideHintShowing(bool showing) { history_.SetGuideHintShowing(showing); }

  // ---- hints ----
  HintType LevelHintType() const { return hints_.LevelHintType(); }
  void OnClickHint() { hints_.OnClickHint(); }
  void OnClickGuideHint() { hints_.OnClickGuideHint(); }
  void ShowHint() { hints_.ShowHint(); }
  void HideHint() { hints_.HideHint(); }
  void ShowGuideHint() { hints_.ShowGuideHint(); }
  void HideGuideHint() { hints_.HideGuideHint(); }
  void HideAllHint() { hints_.HideAllHint(); }
  // Show a hint without paying for it.
  void UseHint() { hints_.UseHint(); }
  void UseGuideHint() { hints_.UseGuideHint(); }
  void CheckHintPathVaild() { hints_.CheckHintPathVaild(); }
  void UpdateHintButtonText() { controls_.UpdateHintButtonText(); }
  void ItemButtonJiggle() { hints_.ItemButtonJiggle(); }
  bool hintShowing() const { return hints_.hintShowing_; }
  bool usedHint() const { return hints_.usedHint_; }
  bool usedGuideHint() const { return hints_.usedGuideHint_; }
  bool isHintPrewarm() const { return hints_.isHintPrewarm_; }
  // Outlines in track order.
  const std::vector<TileHint*>& tileHints() const { return hints_.tileHints_; }
  TileHint* GetTileHint(CellPos position) const { return hints_.GetTileHint(position); }
  // Whether the reminder is still waiting for its first jiggle.
  bool HintTimerRunning() const { return hints_.hintTimer_.IsRunning(); }
  bool JiggleLoopRunning() const { return hints_.jiggleLoop_ && hints_.jiggleLoop_->IsActive(); }
  // The first press of a hint control asks for its explanation; the listener shows it and
  // presses the control again when it closes. Nobody listening skips the explanation.
  engine::Event<HintType> onShowItemGuide;
  // A hint was wanted but the gem balance is short.
  engine::Event<> onOpenShop;

  // ---- stars and score ----
  int CalculateStarCount(int collect) const;
  LevelScore GetLevelScore() const { return levelScore_; }
  void InitStar() { stars_.InitStar(); }
  void CollectTileStar(Tile& tile) { stars_.CollectTileStar(tile); }
  void CollectStar(Tile& tile) { stars_.CollectStar(tile); }
  void OnStarMoveComplete() { stars_.OnStarMoveComplete(); }
  void OnMoveBallToGoal();

  // ---- controls ----
  void UpdateGameButtons() { controls_.UpdateGameButtons(); }
  void SetUndoInteractable(bool interactable) { controls_.SetUndoInteractable(interactable); }

  // ---- challenge run ----
  void SetChallengeLevels(std::vector<Level> levels) {
    challenge_.SetChallengeLevels(std::move(levels));
  }
  bool IsAllChallengeLevelPassed() const { return challenge_.IsAllChallengeLevelPassed(); }
  void NextChallengeLevel() { challenge_.NextChallengeLevel(); }
  void LoadNextLevel(const Level& level) { challenge_.LoadNextLevel(level); }
  void ResurrectLevel() { challenge_.ResurrectLevel(); }
  bool TryGetChallengeScoreAndLevelPassed(engine::Decimal& score, int& levelPassed) const {
    return challenge_.TryGetChallengeScoreAndLevelPassed(score, levelPassed);
  }
  void StopTimeProgressBar() { challenge_.StopTimeProgressBar(); }
  // Gives the ball in play the look of the skin in use (it changed in the shop).
  void UpdateBall();

  // ---- state ----
  int size() const { return size_; }
  float Width() const { return width_; }
  const Level& level() const { return level_; }
  const BoardState& state() const { return state_; }
  LevelStatus levelStatus() const { return state_.status; }
  Tile* startTile() const { return startTile_; }
  Tile* goalTile() const { return goalTile_; }
  Tile* currentTile() const { return currentTile_; }
  std::optional<Path> currentOutPath() const { return state_.ballOut; }
  Ball* ball() const;
  StartTimer* startTimer() const;
  const std::set<int>& ballPauseSet() const { return pauses_.ballPauseSet_; }
  bool isGuiding() const { return isGuiding_; }
  bool guideHintShowing() const { return guideHintShowing_; }
  const std::deque<AMove>& guideMoves() const { return history_.guideMoves_; }
  const std::vector<AMove>& moves() const { return history_.moves_; }
  int moveCursor() const { return history_.moveCursor_; }
  const std::unordered_map<CellPos, Tile*>& tiles() const { return tiles_; }

  int currentMove() const { return state_.moves; }
  void setCurrentMove(int value);
  int targetMove() const { return targetMove_; }
  void setTargetMove(int value);
  int bestMove() const { return bestMove_; }
  void setBestMove(int value);
  int remainMove() const { return remainMove_; }
  void setRemainMove(int value);
  int starCollected() const { return stars_.starCollected_; }
  int currentStarCollected() const { return stars_.currentStarCollected_; }
  std::size_t FlyingStarCount() const { return stars_.flyingStars_.size(); }

  IGameHeader* GameHeader() const { return controls_.header_; }
  ChallengeGameHeader* ChallengeHeader() const { return controls_.ChallengeHeader(); }
  const std::vector<Level>& challengeLevelList() const { return challenge_.challengeLevelList_; }
  int challengeLevelIndex() const { return challenge_.challengeLevelIndex_; }
  engine::Decimal challengeScore() const { return challenge_.challengeScore_; }
  // The score when the current level began.
  engine::Decimal challengeScoreTemp() const { return challenge_.challengeScoreTemp_; }
  void setChallengeScore(engine::Decimal value) { challenge_.setChallengeScore(value); }

  BoardButton* undoButton() const { return controls_.undoButton_; }
  BoardButton* redoButton() const { return controls_.redoButton_; }
  BoardButton* acceButton() const { return controls_.acceButton_; }
  BoardButton* skipButton() const { return controls_.skipButton_; }
  BoardButton* hintButton() const { return controls_.hintButton_; }
  BoardButton* replayButton() const { return controls_.replayButton_; }
  BoardButton* pauseButton() const { return controls_.pauseButton_; }
  BoardButton* guideHintButton() const { return controls_.guideHintButton_; }
  engine::Node* Buttons() const { return controls_.buttons_; }

  // Lays the game out on `screen` (the parent's units): the header against the top, the
  // control row against the bottom, above `bottomReserve`, and the board, scaled as large as
  // fits, centred between them.
  void FitInto(const engine::Rect& screen, float bottomReserve) {
    controls_.FitInto(screen, bottomReserve);
  }
  // The band between the header and the control row, in canvas units.
  engine::Rect PlayArea() const { return controls_.PlayArea(); }

  // Layers in draw order: hint glow, tiles, hint outlines, stars, ball, countdown, guide hand.
  engine::Node* TileLayer() const { return tileLayer_; }
  engine::Node* StarLayer() const { return starLayer_; }
  engine::Node* BallLayer() const { return ballLayer_; }
  engine::Node* GuideLayer() const { return guideLayer_; }
  engine::Node* HintLayer() const { return hintLayer_; }
  engine::Node* HintBackgroundLayer() const { return hintBackgroundLayer_; }

  void OnUpdate(float dt) override { hints_.OnUpdate(dt); }
  void OnDestroy() override;

 private:
  bool InChallenge() const;
  bool InDaily() const;
  bool InStarMode() const;
  void CreateTile(const TileP& p, CellPos position);
  void DestroyTiles();
  void CreateBall();
  void CreateStartTimer();
  void OnStartTimerEnd();
  void MoveBallAcross();
  // False when the hint was not paid for (the shop was asked for instead).
  // After each move, in builds that check invariants.
  void ValidateState() const;

  friend class BoardControls;
  friend class BoardHints;
  friend class BoardStars;
  friend class BoardHistory;
  friend class BallPauses;
  friend class ChallengeRun;

  float width_;
  int size_ = 4;
  Level level_;
  // The rules' view of the board; the tiles and the ball show it.
  BoardState state_;
  LevelScore levelScore_ = LevelScore::Star0;
  std::unordered_map<CellPos, Tile*> tiles_;
  Tile* startTile_ = nullptr;
  Tile* goalTile_ = nullptr;
  Tile* currentTile_ = nullptr;
  engine::NodeRef<engine::Node> ball_;
  engine::NodeRef<engine::Node> startTimer_;
  bool isGuiding_ = false;
  bool guideHintShowing_ = false;

  int targetMove_ = 0;
  int bestMove_ = 0;
  int remainMove_ = 0;

  IBoardListener* listener_ = nullptr;
  std::vector<engine::Subscription> tileSubscriptions_;

  engine::Node* hintBackgroundLayer_ = nullptr;
  engine::Node* tileLayer_ = nullptr;
  engine::Node* hintLayer_ = nullptr;
  engine::Node* starLayer_ = nullptr;
  engine::Node* ballLayer_ = nullptr;
  engine::Node* timerLayer_ = nullptr;
  engine::Node* guideLayer_ = nullptr;
  BoardControls controls_{*this};
  BoardHints hints_{*this};
  BoardStars stars_{*this};
  BoardHistory history_{*this};
  BallPauses pauses_{*this};
  ChallengeRun challenge_{*this};
};

}  // namespace tarvex
