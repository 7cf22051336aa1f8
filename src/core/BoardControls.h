#pragma once
// The board's frame: the game header above it and the row of controls below it with their
// labels, which controls a level shows and when they answer, and the layout of all three on
// the screen.
#include <vector>

#include "core/header/IGameHeader.h"
#include "core/level/Level.h"
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "rules/CurrencyController.h"

namespace tarvex {

class Board;
class BoardButton;
class ChallengeGameHeader;

class BoardControls {
 public:
  explicit BoardControls(Board& board) : board_(board) {}

  // What a hint of a kind (a Board::HintType) costs in the player's items.
  static CurrencyController::Item HintItem(int type);

  void CreateHeader();
  ChallengeGameHeader* ChallengeHeader() const;
  void CreateButtons();
  void FitInto(const engine::Rect& screen, float bottomReserve);
  engine::Rect PlayArea() const;
  void LayoutButtons();
  void SetControls();
  void UpdateGameButtons();
  void SetUndoInteractable(bool interactable);
  void UpdateUndoRedoButton();
  void StartScene();
  void CreateHintButtonLabels();
  void UpdateHintButtonText();

  // Read by the board and its other parts.
  IGameHeader* header_ = nullptr;
  engine::Node* headerNode_ = nullptr;
  engine::Node* headerArea_ = nullptr;
  engine::Rect playArea_;
  engine::Node* buttons_ = nullptr;
  float buttonSpacing_ = 40;
  BoardButton* undoButton_ = nullptr;
  BoardButton* redoButton_ = nullptr;
  BoardButton* acceButton_ = nullptr;
  BoardButton* skipButton_ = nullptr;
  BoardButton* hintButton_ = nullptr;
  BoardButton* replayButton_ = nullptr;
  BoardButton* pauseButton_ = nullptr;
  BoardButton* guideHintButton_ = nullptr;
  std::vector<engine::Subscription> buttonSubscriptions_;
  engine::Subscription timeUp_;

 private:
  Board& board_;
};

}  // namespace tarvex
