#pragma once
// The board's rules as pure functions over a BoardState: which slides and turns are allowed,
// what they do, the ball's step onto the next tile, the walk along the track from the ball to
// the goal, and which stars count. The game's Board, the solver's checks and the catalogue's
// replay all play by these; no nodes, no store, no clock.
#include <optional>
#include <vector>

#include "core/level/AMove.h"
#include "core/level/BoardState.h"
#include "core/level/Level.h"

namespace tarvex {

class BoardRules {
 public:
  using Path = TileDefs::Path;

  // Only the first three stars in reading order count; later ones are not on the board.
  static constexpr int kMaxStars = 3;
  static std::vector<bool> CountedStars(const std::vector<TileP>& cells);

  // The tile after `cell` along side `out`: `joined` when it has a side facing back (and is not
  // the start tile); `out` is its one other side, none when it has zero or several.
  struct Step {
    int cell = -1;  // -1 off the board or on an empty cell
    bool joined = false;
    std::optional<Path> out;
  };
  static Step NextTile(const BoardState& s, int cell, std::optional<Path> out);

  // The walk along the track from `cell` leaving by `out`: complete when it ends on the goal.
  struct Walk {
    bool complete = false;
    int stars = 0;             // stars on the tiles walked onto
    std::vector<int> cells;    // the tiles walked onto, in order (not the first one)
    int last = -1;             // the last tile reached
    std::optional<Path> exit;  // the side the track leaves that tile by
  };
  static Walk WalkTrack(const BoardState& s, int cell, std::optional<Path> out);
  static Walk WalkFromBall(const BoardState& s) { return WalkTrack(s, s.ball, s.ballOut); }
  // The start tile's way out, as the ball sets off.
  static std::optional<Path> StartSide(const BoardState& s);
  static Walk WalkFromStart(const BoardState& s) { return WalkTrack(s, s.start, StartSide(s)); }

  // A movable tile at `from`, an empty cell at `to` one step away.
  static bool CanSlide(const BoardState& s, const CellPos& from, const CellPos& to);
  // A movable, turnable tile.
  static bool CanTurn(const BoardState& s, const CellPos& at);
  // Moves the tile; the ball rides along on its tile. No check: undo slides back the same way.
  static void Slide(BoardState& s, int from, int to);
  // A quarter turn of the tile, and of the ball's way out when it sits on it.
  static void Turn(BoardState& s, int cell, bool clockwise);
  // The ball rolls onto the next tile if the track joins and takes its star; false (and no
  // change) when it does not join.
  static bool StepBall(BoardState& s);

  // A player's slide or turn (not a ball step): checked, applied and counted, and the status
  // set to Completed when the track then runs from the ball to the goal. False (no change)
  // when the move is not allowed or the level is over.
  static bool Play(BoardState& s, const AMove& move);

  // Stars won for a finished level: the stars collected in star and daily levels, otherwise
  // three at par or better, two within a third over it, else one.
  static int StarCount(Level::LevelMode mode, int targetMove, int currentMove, int collected);
};

}  // namespace tarvex
