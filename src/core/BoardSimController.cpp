#include "core/BoardSimController.h"

#include "core/Board.h"
#include "persistence/Prefs.h"

namespace tarvex {

void BoardSimController::DisableGameInput() {
  inputEnabled_ = false;
  board_.StopAllDragging();
}

void BoardSimController::OnComplete() {
  ++calls_.onComplete;
  isComplete_ = true;
  DisableGameInput();
}

void BoardSimController::OnBallToGoal() {
  ++calls_.onBallToGoal;
  bool challenge = board_.level().mode == Level::LevelMode::Challenge ||
                   Prefs::GetCurrentMode() == Level::LevelMode::Challenge;
  if (challenge && !board_.IsAllChallengeLevelPassed()) {
    board_.NextChallengeLevel();
    return;
  }
  runOver_ = true;
}

void BoardSimController::OnFailed() {
  ++calls_.onFailed;
  isFailed_ = true;
  DisableGameInput();
  // In a challenge run the ball stays where it left the track; with no one to offer a second
  // chance the run is over.
  runOver_ = true;
}

void BoardSimController::OnBallDestroy() {
  ++calls_.onBallDestroy;
  runOver_ = true;
}

void BoardSimController::ResetComplete() {
  ++calls_.resetComplete;
  isComplete_ = false;
  isFailed_ = false;
  inputEnabled_ = true;
}

}  // namespace tarvex
