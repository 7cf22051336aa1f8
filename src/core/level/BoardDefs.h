#pragma once
// The board's outcome enumerations, needed below the board by stored progress and scoring rules
// (Board derives from BoardDefs, so Board::LevelStatus and Board::LevelScore name these).
namespace tarvex {

struct BoardDefs {
  enum class LevelStatus { Playing = 0, Completed, Failed };
  enum class LevelScore { Failure = -1, Star0, Star1, Star2, Star3 };

  // The countdown before the ball of a moving level starts to roll.
  static constexpr int kCountdownSeconds = 5;
};

}  // namespace tarvex
