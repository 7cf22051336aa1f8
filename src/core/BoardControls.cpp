/*
 * Builds the frame around the board and keeps it in step with the game: a header chosen by mode, a
 * row of controls and the hint labels. The nodes are children of the board, so FitInto sizes them
 * through the board's own scale. CreateHeader and CreateButtons must run before fitting, layout or
 * state updates, which use their pointers without null checks. LayoutButtons measures the active
 * controls, their scale and the spacing, so a change to one of these needs a new layout.
 */
#include "core/BoardControls.h"

#include <algorithm>

#include "core/Ball.h"
#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/GuideMove.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/header/DailyGameHeader.h"
#include "core/header/GameHeader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"

namespace tarvex {

using Item = CurrencyController::Item;

namespace {

constexpr float kControlEdge = 150;
constexpr float kControlGap = 40;
constexpr float kHeaderHalfHeight = 120;
// The header's own rectangle and the band it keeps clear above the screen's top edge.
constexpr engine::Vec2 kHeaderSize{1080, 300};
constexpr float kHeaderTopMargin = 40;
constexpr float kHintLabelHeight = 44;

}  // namespace

CurrencyController::Item BoardControls::HintItem(int type) {
  return static_cast<Board::HintType>(type) == Board::HintType::Path ? Item::Hint : Item::GuideHint;
}

// The position set here is provisional and FitInto replaces it. The same object is kept both as a
// node and as an IGameHeader.
void BoardControls::CreateHeader() {
  headerArea_ = board_.Create<engine::Node>("HeaderArea");
  headerArea_->SetPivot({0, 0});
  headerArea_->SetLocalPosition(
      {board_.width_ / 2, board_.width_ + kControlGap + kHeaderHalfHeight});
  switch (Prefs::GetCurrentMode()) {
    case Level::LevelMode::Challenge: {
      auto* challenge = headerArea_->Create<ChallengeGameHeader>();
      challenge->UpdateBestScore();
      timeUp_ = challenge->onTimeUp.Subscribe([this] {
        if (board_.listener_) board_.listener_->OnFailed();
      });
      headerNode_ = challenge;
      header_ = challenge;
      break;
    }
    case Level::LevelMode::Daily: {
      auto* daily = headerArea_->Create<DailyGameHeader>();
      headerNode_ = daily;
      header_ = daily;
      break;
    }
    default: {
      auto* standard = headerArea_->Create<tarvex::GameHeader>();
      headerNode_ = standard;
      header_ = standard;
      break;
    }
  }
}

ChallengeGameHeader* BoardControls::ChallengeHeader() const {
  return dynamic_cast<ChallengeGameHeader*>(headerNode_);
}

void BoardControls::CreateButtons() {
  buttons_ = board_.Create<engine::Node>("Buttons");
  buttons_->SetLocalPosition({board_.width_ / 2, -kControlGap - kControlEdge / 2});
  auto make = [this](const char* name, const char* sprite) {
    return buttons_->Create<BoardButton>(name, std::string("Art/Buttons/") + sprite, kControlEdge);
  };
  undoButton_ = make("Undo", "undo.svg");
  redoButton_ = make("Redo", "redo.svg");
  acceButton_ = make("Accelerate", "accelerate.svg");
  skipButton_ = make("Skip", "skip.svg");
  hintButton_ = make("Hint", "hint.svg");
  guideHintButton_ = make("GuideHint", "guide_hint.svg");
  replayButton_ = make("Replay", "replay.svg");
  pauseButton_ = make("Pause", "pause.svg");
  redoButton_->SetActive(false);
  buttonSubscriptions_.push_back(undoButton_->onClick.Subscribe([this] { board_.UndoMove(); }));
  buttonSubscriptions_.push_back(redoButton_->onClick.Subscribe([this] { board_.RedoMove(); }));
  buttonSubscriptions_.push_back(acceButton_->onPress.Subscribe([this] { board_.AcceMove(); }));
  buttonSubscriptions_.push_back(
      acceButton_->onRelease.Subscribe([this] { board_.StopAcceMove(); }));
  buttonSubscriptions_.push_back(hintButton_->onClick.Subscribe([this] { board_.OnClickHint(); }));
  buttonSubscriptions_.push_back(
      guideHintButton_->onClick.Subscribe([this] { board_.OnClickGuideHint(); }));
  CreateHintButtonLabels();
  LayoutButtons();
}

// Finds one scale for header, board and controls, then centres the board in the height left over.
// With a board 1000 wide on a 1080 by 1920 screen at origin 0 and no reserve, natural is 234 +
// 1000 + 340 = 1574 and room is 1880, so the width limits the scale to 1. The free band runs from
// 234 to 1540 and the board starts at 234 + (1306 - 1000) / 2 = 387.
void BoardControls::FitInto(const engine::Rect& screen, float bottomReserve) {
  // The column of header, board and controls at scale 1, from the controls' labels up.
  const float controls = kControlGap + kControlEdge + kHintLabelHeight;
  const float header = kHeaderSize.y + kControlGap;
  const float natural = controls + board_.width_ + header;
  const float room = screen.h - kHeaderTopMargin - bottomReserve;
  // The floor of 0.1 keeps the scale positive when the reserve eats up the height, because the
  // code below divides by it.
  const float scale = std::max(0.1f, std::min(screen.w / kHeaderSize.x, room / natural));
  board_.SetLocalScale(scale);
  const float top = screen.y + screen.h - kHeaderTopMargin;
  const float bottom = screen.y + bottomReserve;
  // The board in the middle of what the header and the controls leave.
  const float freeBottom = bottom + controls * scale;
  const float freeTop = top - header * scale;
  const float boardY = freeBottom + (freeTop - freeBottom - board_.width_ * scale) / 2;
  const float centreX = screen.x + screen.w / 2;
  board_.SetLocalPosition({centreX - board_.width_ * scale / 2, boardY});
  // Undoes the board's scale and position, turning a point in the parent's space into the board's
  // local units, in which its children are placed.
  auto local = [&](float x, float y) {
    return engine::Vec2{(x - centreX) / scale + board_.width_ / 2, (y - boardY) / scale};
  };
  headerArea_->SetLocalPosition(local(centreX, top - kHeaderSize.y / 2 * scale));
  // The header's back runs from edge to edge; its contents stay in the middle.
  headerNode_->SetSize({screen.w / scale, kHeaderSize.y});
  buttons_->SetLocalPosition(
      local(centreX, bottom + (kHintLabelHeight + kControlEdge / 2) * scale));
  playArea_ = {screen.x, freeBottom, screen.w, freeTop - freeBottom};
}

// Converts two opposite corners rather than the size, so a scale on the parent counts too.
engine::Rect BoardControls::PlayArea() const {
  // Measured on the canvas: the scene may have moved since the last fit.
  engine::Vec2 low = board_.Parent() ? board_.Parent()->LocalToWorld({playArea_.x, playArea_.y})
                                     : engine::Vec2{playArea_.x, playArea_.y};
  engine::Vec2 high =
      board_.Parent()
          ? board_.Parent()->LocalToWorld({playArea_.x + playArea_.w, playArea_.y + playArea_.h})
          : engine::Vec2{playArea_.x + playArea_.w, playArea_.y + playArea_.h};
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Centres the active controls on the row's origin, each taking its scaled width. Three controls of
// 150 with spacing 40 give a total of 530, so x starts at -265 and the centres land at -190, 0 and
// 190. Inactive ones are skipped and leave no gap.
void BoardControls::LayoutButtons() {
  // A control caught mid-jiggle would otherwise settle back on its old place.
  if (board_.hints_.jiggle_) board_.hints_.jiggle_->Kill();
  std::vector<engine::Node*> shown;
  for (std::size_t i = 0; i < buttons_->ChildCount(); ++i) {
    if (buttons_->Child(i)->ActiveSelf()) shown.push_back(buttons_->Child(i));
  }
  float total = 0;
  for (engine::Node* b : shown) total += b->Size().x * b->LocalScale().x;
  // size() is unsigned, so subtracting 1 from an empty row would wrap to a huge number.
  total += buttonSpacing_ * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  float x = -total / 2;
  for (engine::Node* b : shown) {
    float w = b->Size().x * b->LocalScale().x;
    b->SetLocalPosition({x + w / 2, 0});
    x += w + buttonSpacing_;
  }
}

// Picks the controls by mode, then by level. Challenge loses replay, daily keeps it, and the
// remaining modes gain the guide hint. A level with moveBall then gets accelerate and the guide
// hint in place of undo and the path hint, whichever mode it is.
void BoardControls::SetControls() {
  for (BoardButton* b : {undoButton_, redoButton_, acceButton_, skipButton_}) b->SetActive(false);
  if (!board_.InDaily()) {
    if (board_.InChallenge()) {
      replayButton_->SetActive(false);
    } else {
      skipButton_->SetActive(true);
    }
  }
  // Two hint kinds: the guide hint takes the skip control's place.
  if (skipButton_->ActiveSelf()) {
    guideHintButton_->SetActive(true);
    skipButton_->SetActive(false);
  }
  if (board_.level_.moveBall) {
    guideHintButton_->SetActive(true);
    hintButton_->SetActive(false);
    acceButton_->SetActive(true);
  } else {
    undoButton_->SetActive(true);
  }
  LayoutButtons();
}

// UpdateUndoRedoButton has to come last: the calls before it look only at the guide, and it
// narrows undo and redo to what the history allows.
void BoardControls::UpdateGameButtons() {
  bool enable = !board_.IsGuideMove();
  SetUndoInteractable(enable);
  redoButton_->SetInteractable(enable);
  acceButton_->SetInteractable(enable);
  UpdateUndoRedoButton();
}

void BoardControls::SetUndoInteractable(bool interactable) {
  undoButton_->SetInteractable(interactable);
  undoButton_->SetPicture(interactable ? "Art/Buttons/undo.svg" : "Art/Buttons/undo_disabled.svg");
}

void BoardControls::StartScene() {
  board_.setCurrentMove(0);
  board_.setTargetMove(board_.InStarMode() ? 0 : board_.level_.targetMove);
  // This reads targetMove_, so the target must be set first.
  board_.setRemainMove(board_.targetMove_);
  if (board_.InChallenge()) {
    header_->SetWorldName("Challenge Mode");
    header_->SetCurrentLevel(board_.challenge_.challengeLevelIndex_);
    buttonSpacing_ = 75;
    for (BoardButton* b : {pauseButton_, acceButton_, hintButton_, guideHintButton_}) {
      b->SetLocalScale(1.1f);
    }
  } else if (board_.InDaily()) {
    if (auto* daily = dynamic_cast<DailyGameHeader*>(headerNode_)) {
      daily->Init(Corvane::Strategy::ContrastStrategy::UserDailyChallengeType());
      daily->SetGoal(board_.level_.targetMove);
    }
    board_.setBestMove(-1);
    header_->SetWorldName("Daily challenge");
    header_->SetCurrentLevel(Prefs::currentLevel());
    buttonSpacing_ = 60;
  } else {
    board_.setBestMove(Prefs::bestMove());
    header_->SetWorldName(Config::GetWorldName(Prefs::GetCurrentMode(), Prefs::currentWorld()));
    header_->SetCurrentLevel(Prefs::currentLevel());
  }
  // Comes after the branches because they set scale and spacing: in challenge a scaled control
  // takes 150 * 1.1 = 165 units with 75 between.
  LayoutButtons();
  UpdateUndoRedoButton();
  UpdateHintButtonText();
}

// moveCursor_ is the index of the last applied move, or -1 with none. With three moves and the
// cursor at 2, undo is on and redo is off (2 < 2 fails); after one undo the cursor is 1 and both
// are on. During a guide move both stay off.
void BoardControls::UpdateUndoRedoButton() {
  bool free = !board_.IsGuideMove();
  SetUndoInteractable(board_.history_.moveCursor_ >= 0 && free);
  // The cast to int matters: compared as unsigned, a cursor of -1 would become a huge value and
  // redo would stay off after undoing everything.
  redoButton_->SetInteractable(
      board_.history_.moveCursor_ < static_cast<int>(board_.history_.moves_.size()) - 1 && free);
}

void BoardControls::CreateHintButtonLabels() {
  for (BoardButton* button : {hintButton_, guideHintButton_}) {
    auto* label = button->Create<engine::Text>("Count");
    label->SetPivot({0.5f, 0.5f});
    label->SetSize({kControlEdge, kHintLabelHeight});
    label->SetLocalPosition({0, -kControlEdge / 2 - kHintLabelHeight / 2});
    label->SetFontSize(36);
    label->SetAlignment(engine::HAlign::Center, engine::VAlign::Middle);
    label->SetColor(engine::Color::White());
    auto* gem = button->Create<engine::Image>("Gem", "Art/Header/ruby.svg");
    gem->SetSize({kHintLabelHeight, kHintLabelHeight});
    gem->SetRaycastTarget(false);
    gem->SetLocalPosition(
        {-kControlEdge / 2 + kHintLabelHeight / 2, -kControlEdge / 2 - kHintLabelHeight / 2});
  }
  UpdateHintButtonText();
}

// Finds the label and gem by the names CreateHintButtonLabels gave them, so a rename must be made
// in both places; a control lacking either is skipped.
void BoardControls::UpdateHintButtonText() {
  for (Board::HintType type : {Board::HintType::Path, Board::HintType::Guide}) {
    BoardButton* button = type == Board::HintType::Path ? hintButton_ : guideHintButton_;
    auto* label = dynamic_cast<engine::Text*>(button->Find("Count"));
    engine::Node* gem = button->Find("Gem");
    if (!label || !gem) continue;
    CurrencyController::ItemLabel shown =
        CurrencyController::GetItemLabel(HintItem(static_cast<int>(type)));
    if (shown.free)
      LocalizationText::Bind(*label, "Free");
    else
      LocalizationText::ShowPlain(*label, "\u00d7" + std::to_string(shown.number));
    gem->SetActive(shown.gemIcon);
  }
}

}  // namespace tarvex
