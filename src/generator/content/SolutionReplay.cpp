/*
 * Replays a solution on a fresh board state and records what the other checks need. Play tests
 * each move before applying it and returns at the first one refused, with the reason in error.
 * Along the way it splits the player's moves into stretches between ball steps, each paired with
 * the seconds the ball leaves. RealTimeProblem later compares those pairs.
 */
#include "generator/content/SolutionReplay.h"

#include <cmath>

#include "core/level/BoardRules.h"
#include "core/level/BoardState.h"

namespace tarvex::LevelGenerate {
namespace {

double CrossingSeconds(const BoardState& s, int cell) {
  return BallDefs::MovingCrossingSeconds(s.Sides(cell).size());
}

// Why the board refuses a slide or a turn; empty when it allows it.
std::string Refusal(const BoardState& s, const AMove& m) {
  // Bounds come first because the cell lookup below needs a position on the board.
  if (!s.Inside(m.fromPosition) || !s.Inside(m.toPosition)) return "a position off the board";
  if (s.At(s.CellOf(m.fromPosition)).type != TileDefs::Type::Normal) {
    return "no movable tile at the from position";
  }
  // Equal from and to positions mean a turn; anything else is a slide.
  if (m.fromPosition == m.toPosition) {
    return BoardRules::CanTurn(s, m.fromPosition) ? "" : "the tile cannot turn";
  }
  return BoardRules::CanSlide(s, m.fromPosition, m.toPosition)
             ? ""
             : "a slide must go one cell into an empty cell";
}

}  // namespace

SolutionReplay::Result SolutionReplay::Play(const Level& level, const std::vector<AMove>& moves) {
  Result result;
  BoardState s = BoardState::FromLevel(level);
  if (s.start < 0 || s.goal < 0) {
    result.error = "no start or no goal cell";
    return result;
  }
  result.stretchMoves.push_back(0);
  // The first stretch has the countdown plus the ball's crossing of the start cell. The two
  // stretch lists always grow together, so they share an index.
  result.stretchSeconds.push_back(kCountdownSeconds + CrossingSeconds(s, s.start));
  if (BoardRules::WalkFromBall(s).complete) {
    result.error = "the level is solved before any move";
    return result;
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const AMove& m = moves[i];
    const std::string where = "move " + std::to_string(i) + ": ";
    // Tested before ball steps as well, so any move after completion fails the replay.
    if (s.status == BoardDefs::LevelStatus::Completed) {
      result.error = where + "the track was already complete";
      return result;
    }
    if (m.moveBall) {
      // On a level without a moving ball the test stops before StepBall, which would otherwise act
      // on the state.
      if (!level.moveBall || !BoardRules::StepBall(s)) {
        result.error = where + "the ball cannot step on";
        return result;
      }
      result.stretchMoves.push_back(0);
      // Read after the step, so the new stretch is timed by the cell the ball is on now.
      result.stretchSeconds.push_back(CrossingSeconds(s, s.ball));
      continue;
    }
    if (std::string why = Refusal(s, m); !why.empty()) {
      result.error = where + why;
      return result;
    }
    BoardRules::Play(s, m);
    // A turn counts here and also as a player move below.
    if (m.fromPosition == m.toPosition) ++result.turns;
    ++result.playerMoves;
    ++result.stretchMoves.back();
  }
  result.completed = s.status == BoardDefs::LevelStatus::Completed;
  if (!result.completed) {
    result.error = "the moves do not complete the track";
    return result;
  }
  const BoardRules::Walk walk = BoardRules::WalkFromStart(s);
  // If the walk from the start is broken, the track stays empty while completed remains true and
  // error empty.
  if (walk.complete) {
    result.track.push_back(s.PositionOf(s.start));
    for (int cell : walk.cells) result.track.push_back(s.PositionOf(cell));
    // Stars the ball took on its way count as on the track too.
    result.starsOnTrack = walk.stars + s.starsTaken;
  }
  // The state gives up its cells here, so the walk and the positions must be read before this.
  result.cells = std::move(s.cells);
  return result;
}

std::optional<std::string> SolutionReplay::RealTimeProblem(const Result& result) {
  for (std::size_t i = 0; i < result.stretchMoves.size(); ++i) {
    // At one move per second a part second fits no move: 3.9 s allows 3 moves, and a fourth is
    // reported.
    const int fit = static_cast<int>(std::floor(result.stretchSeconds[i]));
    if (result.stretchMoves[i] > fit) {
      return "before ball step " + std::to_string(i + 1) + " the player needs " +
             std::to_string(result.stretchMoves[i]) + " moves in " + std::to_string(fit) + " s";
    }
  }
  return std::nullopt;
}

}  // namespace tarvex::LevelGenerate
