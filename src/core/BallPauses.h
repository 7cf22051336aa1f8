#pragma once
// What holds the ball: stacked pause requests (the board's own countdown and guide, any
// open dialog), the countdown's skip, and the accelerate control.
#include <set>

namespace tarvex {

class Board;

class BallPauses {
 public:
  explicit BallPauses(Board& board) : board_(board) {}

  void BallPause(int id);
  void BallResume(int id);
  void UpdateBallPause();
  void Pause(int id);
  void Resume(int id);
  void SkipStartTimer(bool force);
  void AcceMove();
  void StopAcceMove();

  // Read by the board and its other parts.
  std::set<int> ballPauseSet_;

 private:
  Board& board_;
};

}  // namespace tarvex
