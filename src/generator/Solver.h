#pragma once
// Shortest solutions of a level by the board's own rules: slides and clockwise turns cost one
// move each, ball steps (moving levels) cost nothing. Breadth-first over packed board keys; when
// that runs out of budget, a guided best-first search (and the record's own `moves`, if they
// solve it) give the best solution known, without the proof.
#include <cstddef>
#include <vector>

#include "core/level/AMove.h"
#include "core/level/Level.h"

namespace tarvex::LevelGenerate {

struct SolveOptions {
  double maxSeconds = 10.0;
  // Stored states; each costs roughly 50 to 110 bytes depending on the board.
  std::size_t maxStates = 5'000'000;
  // Keep a quarter of both budgets for a guided search that finds some (unproven) solution when
  // the exact one runs out.
  bool guidedFallback = true;
  // Moving levels: at most this many slides and turns before each ball step and after the last
  // one, so the solution can be played while the ball rolls (0: no limit, as in guided play).
  int maxMovesPerBallStep = 0;
};

struct SolveResult {
  bool solvable = false;  // a solution is known
  bool optimal = false;   // proven: the solution is shortest, or no solution exists at all
  int moves = 0;          // slides and turns in the solution
  std::vector<AMove> solution;
  std::size_t states = 0;  // states expanded
  double seconds = 0;
};

// Threads keep the buffers of their last search for the next one, up to 96 MB among them all.
class Solver {
 public:
  // Throws std::invalid_argument for a record no board can play: not exactly one start and one
  // goal, or a board edge outside 1..8.
  static SolveResult Solve(const Level& level, const SolveOptions& options = {});

  // The search's own track walk on the record's board from `cell`, leaving by side `out` (-1:
  // none), for checking its packed board against the board's rules. Stars count in star levels.
  struct PackedWalk {
    bool complete = false;
    int stars = 0;
    int last = -1;
    int exit = -1;
  };
  static PackedWalk Walk(const Level& level, int cell, int out);
};

}  // namespace tarvex::LevelGenerate
