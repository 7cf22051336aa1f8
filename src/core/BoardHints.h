#pragma once
// The board's hints: the outlines of the solved track, the guide hint that plays the
// solution, paying for either, and the reminder that jiggles the hint controls when the
// player has been stuck a while.
#include <vector>

#include "core/Tile.h"
#include "core/level/CellPos.h"
#include "engine/runtime/CorvaneTimer.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class Board;
class BoardButton;
class TileHint;

class BoardHints {
 public:
  enum class HintType { Path = 0, Guide = 1 };

  explicit BoardHints(Board& board) : board_(board) {}

  HintType LevelHintType() const;
  TileHint* GetTileHint(CellPos position) const;
  void PrepareHints();
  void DestroyHints();
  void ShowHint();
  void HideHint();
  void HideAllHint();
  void CheckHintPathVaild();
  void ShowGuideHint();
  void HideGuideHint();
  void UseHint();
  void UseGuideHint();
  bool PayForHint(HintType type);
  void OnClickHint();
  void OnClickGuideHint();
  void ItemButtonJiggle();
  void JiggleButton(BoardButton& button);
  void OnUpdate(float dt);

  // Read by the board and its other parts.
  std::vector<TileHint*> tileHints_;
  bool hintShowing_ = false;
  bool usedHint_ = false;
  bool usedGuideHint_ = false;
  bool isHintPrewarm_ = false;
  Corvane::Timer hintTimer_{false};
  engine::TweenPtr jiggleLoop_;
  engine::TweenPtr jiggle_;
  bool jigglePathTurn_ = true;

 private:
  Board& board_;
};

}  // namespace tarvex
