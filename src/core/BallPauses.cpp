/*
 * Holds the ball while a shared set of request ids is non-empty and lets it roll once the set is
 * empty. Ids are not counted: asking twice with one id needs a single release. With 0 and 1 both
 * held, releasing 1 leaves the ball paused.
 */
#include "core/BallPauses.h"

#include "core/Ball.h"
#include "core/Board.h"
#include "core/GuideMove.h"
#include "core/StartTimer.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/header/GameHeader.h"

namespace tarvex {

void BallPauses::BallPause(int id) {
  ballPauseSet_.insert(id);
  UpdateBallPause();
}

void BallPauses::BallResume(int id) {
  ballPauseSet_.erase(id);
  UpdateBallPause();
}

void BallPauses::UpdateBallPause() {
  Ball* b = board_.ball();
  // The set has already changed here; without a ball or countdown just the passing on is skipped.
  if (!b || !board_.startTimer()) return;
  ChallengeGameHeader* challenge =
      board_.InChallenge() ? board_.controls_.ChallengeHeader() : nullptr;
  if (!ballPauseSet_.empty()) {
    b->MovePause();
    if (challenge) challenge->Pause();
  } else {
    b->MoveResume();
    if (challenge) challenge->Resume();
  }
}

void BallPauses::Pause(int id) {
  StartTimer* timer = board_.startTimer();
  // Returns before the id is recorded, unlike BallPause, which records it regardless.
  if (!board_.ball() || !timer) return;
  BallPause(id);
  timer->Pause();
}

void BallPauses::Resume(int id) {
  StartTimer* timer = board_.startTimer();
  if (!board_.ball() || !timer) return;
  BallResume(id);
  timer->Resume();
}

void BallPauses::SkipStartTimer(bool force) {
  if (board_.IsGuideMove()) return;
  if (StartTimer* timer = board_.startTimer()) {
    if (force) {
      timer->ForceComplete();
    } else {
      timer->Complete();
    }
  }
  // Drops the board's own hold alone, so an open dialog's id keeps the ball still.
  BallResume(Board::kBoardPauseId);
}

void BallPauses::AcceMove() {
  if (Ball* b = board_.ball()) b->SetAccelerateType(Ball::AccelerateType::Acce);
  SkipStartTimer(false);
}

void BallPauses::StopAcceMove() {
  Ball* b = board_.ball();
  if (b && board_.state_.status != Board::LevelStatus::Completed) {
    b->SetAccelerateType(Ball::AccelerateType::Normal);
  }
}

}  // namespace tarvex
