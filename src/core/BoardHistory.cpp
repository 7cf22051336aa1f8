/*
 * Steps through the recorded moves and feeds the guide. moves_ holds the moves in order and
 * moveCursor_ points at the last applied one, -1 for none; undo and redo shift the cursor but keep
 * the list, which is what makes redo possible. A step changes the tile, the board's record of its
 * cell, the move counters and the cursor together, and the callback given to the tile refreshes
 * the buttons.
 */
#include "core/BoardHistory.h"

#include "core/Ball.h"
#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/GuideMove.h"
#include "engine/runtime/Audio.h"

namespace tarvex {

void BoardHistory::UndoMove() {
  if (board_.state_.status != Board::LevelStatus::Playing || moveCursor_ < 0) return;
  AMove e = moves_[static_cast<std::size_t>(moveCursor_)];
  Tile* tile = board_.GetTile(e.toPosition);
  if (!tile) return;
  board_.controls_.SetUndoInteractable(false);
  // The callback may run after the board is gone, so it tests self before it touches this.
  engine::NodeRef<engine::Node> self(&board_);
  auto refresh = [this, self] {
    if (self) board_.controls_.UpdateUndoRedoButton();
  };
  CellPos back = e.toPosition;
  // A rotation is recorded with equal from and to cells, so it is undone by turning the tile where
  // it stands.
  if (e.fromPosition == e.toPosition) {
    tile->Rotate(false, false, refresh);
  } else {
    back = e.fromPosition;
    tile->Move(back, false, refresh);
  }
  board_.ChangeTilePosition(*tile, back);
  board_.setCurrentMove(board_.state_.moves - 1);
  board_.setRemainMove(board_.remainMove_ + 1);
  --moveCursor_;
  engine::Audio::Instance().PlaySound("Slide", 1.0f);
}

void BoardHistory::RedoMove() {
  if (board_.state_.status != Board::LevelStatus::Playing) return;
  // With three moves and the cursor at 2, 2 + 1 >= 3 and there is nothing to redo; at -1 the first
  // move is next.
  if (moveCursor_ + 1 >= static_cast<int>(moves_.size())) return;
  AMove e = moves_[static_cast<std::size_t>(moveCursor_ + 1)];
  Tile* tile = board_.GetTile(e.fromPosition);
  if (!tile) return;
  board_.controls_.redoButton_->SetInteractable(false);
  ++moveCursor_;
  engine::NodeRef<engine::Node> self(&board_);
  auto refresh = [this, self] {
    if (self) board_.controls_.UpdateUndoRedoButton();
  };
  if (e.fromPosition == e.toPosition) {
    tile->Rotate(true, false, refresh);
  } else {
    tile->Move(e.toPosition, false, refresh);
  }
  board_.ChangeTilePosition(*tile, e.toPosition);
  board_.setCurrentMove(board_.state_.moves + 1);
  board_.setRemainMove(board_.remainMove_ - 1);
  engine::Audio::Instance().PlaySound("Slide", 1.0f);
}

void BoardHistory::Guide() {
  board_.isGuiding_ = true;
  board_.controls_.hintButton_->SetInteractable(false);
  board_.controls_.guideHintButton_->SetInteractable(false);
  board_.controls_.UpdateGameButtons();
}

void BoardHistory::SetGuideHintShowing(bool showing) {
  board_.guideHintShowing_ = showing;
  board_.controls_.UpdateGameButtons();
  if (showing) UpdateGuideHand();
}

// Skips ball moves without removing them; CheckGuideMoveBall is what takes them off the front.
std::optional<AMove> BoardHistory::GetGuideMove() const {
  for (const AMove& m : guideMoves_) {
    if (!m.moveBall) return m;
  }
  return std::nullopt;
}

bool BoardHistory::CheckGuideMoveBall() {
  if (guideMoves_.empty() || !guideMoves_.front().moveBall) return false;
  guideMoves_.pop_front();
  return true;
}

void BoardHistory::UpdateGuideHand() { GuideMove::UpdateGuide(); }

// -----------------------------------------------------------------------------------------
void BoardHistory::HideGuideHand() {
  if (GuideMove* hand = GuideMove::Instance()) hand->Hide();
}

}  // namespace tarvex
