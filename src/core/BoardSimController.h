#pragma once
// Stands in for the game controller when the board plays headless: it switches play input off
// on completion and failure, moves a challenge run on when the ball reaches the goal, takes
// input back after a hand-over, and counts every outcome.
#include "core/IBoardListener.h"

namespace tarvex {

class Board;

class BoardSimController : public IBoardListener {
 public:
  struct Calls {
    int onComplete = 0;
    int onBallToGoal = 0;
    int onFailed = 0;
    int onBallDestroy = 0;
    int resetComplete = 0;
  };

  explicit BoardSimController(Board& board) : board_(board) {}

  void OnComplete() override;
  void OnBallToGoal() override;
  void OnFailed() override;
  void OnBallDestroy() override;
  void ResetComplete() override;
  bool IsLevelComplete() const override { return isComplete_; }

  const Calls& calls() const { return calls_; }
  bool InputEnabled() const { return inputEnabled_; }
  bool isComplete() const { return isComplete_; }
  bool isFailed() const { return isFailed_; }
  // The ball of the last level reached the goal, or a ball was lost: nothing more will move.
  bool RunOver() const { return runOver_; }

 private:
  void DisableGameInput();

  Board& board_;
  Calls calls_;
  bool inputEnabled_ = true;
  bool isComplete_ = false;
  bool isFailed_ = false;
  bool runOver_ = false;
};

}  // namespace tarvex
