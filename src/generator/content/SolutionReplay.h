#pragma once
// Plays a move list on a level record by the board's rules (BoardRules): slides into empty
// neighbour cells, clockwise turns of turnable tiles, ball steps along a joined track. Tells
// whether the last move completes the track (and none before), the solved track from the start
// to the goal, and whether a moving level can be played at one move per second while the ball
// rolls.
#include <optional>
#include <string>
#include <vector>

#include "core/level/AMove.h"
#include "core/level/BallDefs.h"
#include "core/level/BoardDefs.h"
#include "core/level/CellPos.h"
#include "core/level/Level.h"
#include "core/level/TileP.h"

namespace tarvex::LevelGenerate {

class SolutionReplay {
 public:
  // The start countdown, then the ball's crossing times on a moving level.
  static constexpr double kCountdownSeconds = BoardDefs::kCountdownSeconds;
  static constexpr double kTwoSidedSeconds = BallDefs::MovingCrossingSeconds(2);
  static constexpr double kOneSidedSeconds = BallDefs::MovingCrossingSeconds(1);

  struct Result {
    bool completed = false;
    std::string error;  // why the moves do not solve the level; empty when they do
    std::vector<TileP> cells;
    // The solved board's track from the start cell to the goal cell (empty if it is broken).
    std::vector<CellPos> track;
    int starsOnTrack = 0;
    int turns = 0;
    int playerMoves = 0;  // slides and turns
    // Player moves before each ball step and after the last one, with the seconds the ball
    // leaves for each of those stretches.
    std::vector<int> stretchMoves;
    std::vector<double> stretchSeconds;
  };

  static Result Play(const Level& level, const std::vector<AMove>& moves);
  // For moving levels: the first stretch that needs more moves than the ball leaves time for.
  static std::optional<std::string> RealTimeProblem(const Result& result);
};

}  // namespace tarvex::LevelGenerate
