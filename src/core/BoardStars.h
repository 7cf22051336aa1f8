#pragma once
// The stars of a level in play: the ones the player owns from earlier runs, the track's
// stars the ball picks up, and their flight up to the header's slots.
#include <deque>

#include "core/Tile.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class Board;
class Tile;

class BoardStars {
 public:
  explicit BoardStars(Board& board) : board_(board) {}

  void InitStar();
  void ShowHeaderStar(int slot, bool animate);
  void CollectTileStar(Tile& tile);
  void CollectStar(Tile& tile);
  void OnStarMoveComplete();
  int StoredNumStar() const;

  // Read by the board and its other parts.
  int starCollected_ = 0;
  int currentStarCollected_ = 0;
  std::deque<engine::NodeRef<engine::Node>> flyingStars_;

 private:
  Board& board_;
};

}  // namespace tarvex
