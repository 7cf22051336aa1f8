/*
 * Runs a chain of challenge levels on one board, keeping the score, the position in the chain and
 * the time for scoring. To move on, LoadNextLevel takes the old tiles and ball out of the board's
 * fields, has ResetLevel build the new level, and hands the old nodes to PlayNextLevelAnimation.
 * There the new start tile takes the old goal's place, and the other tiles slide in from the
 * right. While the ball rolls, its progress callback adds to the score.
 */
#include "core/ChallengeRun.h"

#include <algorithm>
#include <utility>

#include "core/Ball.h"
#include "core/Board.h"
#include "core/StartTimer.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/header/GameHeader.h"
#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "rules/ChallengeStrategy.h"

namespace tarvex {

using engine::Vec2;
using Path = Tile::Path;
using Strategy = Corvane::Strategy::ChallengeStrategy;

namespace {

constexpr float kHandOverTurnDelay = 0.25f;
constexpr float kHandOverTurnTime = 0.25f;
constexpr float kHandOverSettleDelay = 0.5f;
constexpr float kHandOverShrinkTime = 0.25f;
constexpr float kHandOverMoveBase = 0.25f;
constexpr float kHandOverMovePerColumn = 0.1f;

float CanvasWidth() {
  engine::App* app = engine::App::Instance();
  return app ? app->CanvasSize().x : 1080.0f;
}

}  // namespace

void ChallengeRun::setChallengeScore(engine::Decimal value) {
  challengeScore_ = value;
  if (ChallengeGameHeader* challenge = board_.ChallengeHeader()) challenge->SetScore(value);
}

void ChallengeRun::SetChallengeLevels(std::vector<Level> levels) {
  challengeLevelList_ = std::move(levels);
  challengeLevelIndex_ = 0;
}

// True on the last level of the chain, before it is finished: with 3 levels, at index 2.
bool ChallengeRun::IsAllChallengeLevelPassed() const {
  return static_cast<int>(challengeLevelList_.size()) == challengeLevelIndex_ + 1;
}

void ChallengeRun::NextChallengeLevel() {
  if (IsAllChallengeLevelPassed()) return;
  ++challengeLevelIndex_;
  // Each level of the chain has its own hints to buy.
  board_.hints_.usedHint_ = false;
  board_.hints_.usedGuideHint_ = false;
  LoadNextLevel(challengeLevelList_[static_cast<std::size_t>(challengeLevelIndex_)]);
}

// The progress callback is attached to the ball now on the board, so this has to run again after a
// new level brings a new ball.
void ChallengeRun::SetupChallengeLevel() {
  challengeTotalTime_ = Strategy::GetChallengeLevelTime(challengeLevelIndex_);
  if (ChallengeGameHeader* challenge = board_.ChallengeHeader())
    challenge->Init(challengeTotalTime_);
  challengeTimeTemp_ = 0;
  engine::NodeRef<engine::Node> self(&board_);
  if (Ball* b = board_.ball()) {
    b->SetOnUpdate([this, self](float f) {
      if (self) OnBallProgress(f);
    });
  }
}

void ChallengeRun::OnBallProgress(float f) {
  Ball* b = board_.ball();
  if (!b || !board_.currentTile_) return;
  // Progress grows along a stretch and drops back when the ball starts another, and the score is
  // paid on the difference. Readings of 0.6, 0.9 and 0.2 add 0.3 for the second and 0.2 for the
  // third.
  if (f < challengeTimeTemp_) challengeTimeTemp_ = 0;
  // Without a header to ask, the full time counts as left, so the elapsed time passed on is zero.
  float left = challengeTotalTime_;
  if (ChallengeGameHeader* challenge = board_.ChallengeHeader()) left = challenge->TimeLeft();
  setChallengeScore(challengeScore_ +
                    Strategy::CalculateScore(b->TypeMove(), b->TypeAccelerate(),
                                             board_.currentTile_->Paths(), f - challengeTimeTemp_,
                                             challengeTotalTime_ - left, challengeTotalTime_));
  challengeTimeTemp_ = f;
}

// The old tiles are collected and barred from input before the board forgets them. Their nodes
// stay in the scene for the hand-over animation, which becomes responsible for destroying them.
void ChallengeRun::LoadNextLevel(const Level& level) {
  std::vector<Tile*> oldTiles;
  for (auto& [position, tile] : board_.tiles_) {
    tile->SetInteractable(false);
    oldTiles.push_back(tile);
  }
  Tile* oldGoal = board_.goalTile_;
  board_.tiles_.clear();
  board_.tileSubscriptions_.clear();
  board_.startTile_ = board_.goalTile_ = board_.currentTile_ = nullptr;
  engine::Node* oldBall = board_.ball_.Get();
  board_.ball_.Reset();
  // Remembers the score at the start of the level, which ResurrectLevel goes back to.
  challengeScoreTemp_ = challengeScore_;
  if (board_.controls_.header_) board_.controls_.header_->SetCurrentLevel(challengeLevelIndex_);
  board_.ResetLevel(level, true);
  PlayNextLevelAnimation(oldBall, std::move(oldTiles), oldGoal);
}

void ChallengeRun::ResurrectLevel() {
  setChallengeScore(challengeScoreTemp_);
  // A copy, so that ResetLevel is not handed a reference to the board's own level while it sets
  // that up.
  Level again = board_.level_;
  board_.ResetLevel(again, true);
}

bool ChallengeRun::TryGetChallengeScoreAndLevelPassed(engine::Decimal& score,
                                                      int& levelPassed) const {
  ChallengeGameHeader* challenge = board_.ChallengeHeader();
  if (!challenge) {
    score = engine::Decimal();
    levelPassed = 0;
    return false;
  }
  score = challenge->GetScore();
  // The index equals the number of levels before the current one: on the third level it is 2.
  levelPassed = challengeLevelIndex_;
  return true;
}

void ChallengeRun::StopTimeProgressBar() {
  if (ChallengeGameHeader* challenge = board_.ChallengeHeader()) challenge->Stop();
}

void ChallengeRun::PlayNextLevelAnimation(engine::Node* oldBallNode, std::vector<Tile*> oldTiles,
                                          Tile* oldGoal) {
  StartTimer* timer = board_.startTimer();
  if (timer) {
    // The timer stays paused and hidden until the last callback of the sequence brings it back.
    timer->Pause();
    timer->SetActive(false);
  }
  // One canvas width in the tile layer's own units; taking the difference removes the layer's
  // offset. At a layer scale of 0.5, a width of 1080 becomes 2160.
  float shift = board_.tileLayer_->WorldToLocal({CanvasWidth(), 0}).x -
                board_.tileLayer_->WorldToLocal({0, 0}).x;
  for (auto& [position, tile] : board_.tiles_) {
    tile->SetLocalPosition(tile->localPosition() + Vec2{shift, 0});
  }
  Tile* s = board_.startTile_;
  Ball* b = board_.ball();
  auto* oldBall = static_cast<Ball*>(oldBallNode);
  if (!s || !b) return;
  // Saved before the start tile is made to look like the old goal, so that it can turn back to its
  // own sides later.
  TileP kept = s->p().Clone();
  Vec2 ballScale = b->LocalScale();
  if (oldGoal) {
    // Matches the old goal's size: widths of 200 and 250 give a scale of 0.8. With the same sides
    // and position as well, the swap of tiles does not show.
    s->SetLocalScale(oldGoal->width() / s->width());
    s->Rotate(0.0f, oldGoal->p());
    s->SetWorldPosition(oldGoal->WorldPosition());
    std::vector<Path> goalSides = oldGoal->Paths();
    b->SetTile(s, goalSides.empty() ? std::nullopt : std::optional<Path>(goalSides.front()));
    if (oldBall) b->SetLocalScale(oldBall->LocalScale());
    // Taken out before it is destroyed, because weak references are made from this list further
    // down and must not start from a dead tile.
    oldTiles.erase(std::remove(oldTiles.begin(), oldTiles.end(), oldGoal), oldTiles.end());
    oldGoal->Destroy();
  }
  if (oldBall) oldBall->Destroy();

  int maxColumn = 0;
  for (auto& [position, tile] : board_.tiles_)
    maxColumn = std::max(maxColumn, static_cast<int>(position.x));
  // The slide time of the farthest column, so the last callback comes as that column arrives. With
  // column 3 the farthest, it is 0.25 + 0.3 = 0.55 seconds.
  float settle = kHandOverMoveBase + kHandOverMovePerColumn * static_cast<float>(maxColumn);

  std::vector<engine::NodeRef<Tile>> oldRefs(oldTiles.begin(), oldTiles.end());
  engine::NodeRef<Tile> startRef(s);
  engine::NodeRef<engine::Node> self(&board_);
  auto seq = engine::Sequence::Create();
  seq->SetLink(&board_);
  // The turn starts at 0.25 seconds and ends at 0.5. The second interval counts from the start of
  // the turn, so the old tiles begin to shrink at 0.75.
  seq->AppendInterval(kHandOverTurnDelay);
  seq->AppendCallback([this, self, startRef, kept] {
    if (!self || !startRef) return;
    startRef->Rotate(kHandOverTurnTime, kept, [this, self] {
      if (!self) return;
      // Once the tile has turned, the ball is set on the level's real current tile and exit, in
      // place of the goal's side it was given above.
      if (Ball* nb = board_.ball()) nb->SetTile(board_.currentTile_, board_.state_.ballOut);
    });
  });
  seq->AppendInterval(kHandOverSettleDelay);
  seq->AppendCallback([this, self, oldRefs, ballScale] {
    if (!self) return;
    for (const engine::NodeRef<Tile>& old : oldRefs) {
      if (!old) continue;
      engine::NodeRef<Tile> ref = old;
      engine::DOScale(*old, old->LocalScale() * 0.01f, kHandOverShrinkTime)
          ->SetEase(engine::Ease::InOutSine)
          .OnComplete([ref] {
            if (ref) ref->Destroy();
          });
    }
    for (auto& [position, tile] : board_.tiles_) {
      // Columns farther right take longer, so the level arrives from left to right.
      float time = kHandOverMoveBase + kHandOverMovePerColumn * position.x;
      engine::DOLocalMove(*tile, tile->localPosition(), time)->SetEase(engine::Ease::InOutSine);
      // Brings the start tile back from the goal's size to its own.
      engine::DOScale(*tile, 1.0f, kHandOverShrinkTime)->SetEase(engine::Ease::InOutSine);
    }
    if (Ball* nb = board_.ball()) {
      engine::DOScale(*nb, ballScale, kHandOverShrinkTime)->SetEase(engine::Ease::InOutSine);
    }
  });
  seq->AppendInterval(settle);
  seq->AppendCallback([this, self] {
    if (!self) return;
    // Reported last, because the listener may give input back here, and the tiles have to be in
    // place by then.
    if (board_.listener_) board_.listener_->ResetComplete();
    if (StartTimer* t = board_.startTimer()) {
      // The next level of a run counts down in view, whether or not its ball moves.
      t->Resume();
      t->SetActive(true);
    }
  });
}

}  // namespace tarvex
