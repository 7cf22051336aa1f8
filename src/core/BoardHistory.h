#pragma once
// The moves of a level in play: the player's own, kept for undo and redo, and the solution's
// moves that lead a guided level, one at a time.
#include <deque>
#include <optional>
#include <vector>

#include "core/level/AMove.h"

namespace tarvex {

class Board;

class BoardHistory {
 public:
  explicit BoardHistory(Board& board) : board_(board) {}

  void UndoMove();
  void RedoMove();
  void Guide();
  void SetGuideHintShowing(bool showing);
  std::optional<AMove> GetGuideMove() const;
  bool CheckGuideMoveBall();
  void UpdateGuideHand();
  void HideGuideHand();

  // Read by the board and its other parts.
  std::vector<AMove> moves_;
  int moveCursor_ = -1;
  std::deque<AMove> guideMoves_;

 private:
  Board& board_;
};

}  // namespace tarvex
