#pragma once
// The chain of a challenge run on the board: its levels, the score of the run and of the
// level in play, the ball's progress turned into points, and the hand-over from one level's
// goal to the next level's start.
#include <vector>

#include "core/Tile.h"
#include "core/level/Level.h"
#include "engine/base/Decimal.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class Board;

class ChallengeRun {
 public:
  explicit ChallengeRun(Board& board) : board_(board) {}

  void setChallengeScore(engine::Decimal value);
  void SetChallengeLevels(std::vector<Level> levels);
  bool IsAllChallengeLevelPassed() const;
  void NextChallengeLevel();
  void SetupChallengeLevel();
  void OnBallProgress(float f);
  void LoadNextLevel(const Level& level);
  void ResurrectLevel();
  bool TryGetChallengeScoreAndLevelPassed(engine::Decimal& score, int& levelPassed) const;
  void StopTimeProgressBar();
  void PlayNextLevelAnimation(engine::Node* oldBall, std::vector<Tile*> oldTiles, Tile* oldGoal);

  // Read by the board and its other parts.
  std::vector<Level> challengeLevelList_;
  int challengeLevelIndex_ = 0;
  engine::Decimal challengeScore_;
  engine::Decimal challengeScoreTemp_;
  float challengeTimeTemp_ = 0;
  float challengeTotalTime_ = 0;

 private:
  Board& board_;
};

}  // namespace tarvex
