/*
 * Shows two kinds of help, outlines along the solved track and a guide that replays the level with
 * a hand, and takes payment for them. A click runs through the same gates for either kind: state
 * check, one-time explanation, toggle off, then payment unless the used flag is already set.
 * UseHint and UseGuideHint hide what is showing before they show their own. OnUpdate watches
 * hintTimer_ and starts the jiggle reminder if no hint was used by then.
 */
#include "core/BoardHints.h"

#include "core/Ball.h"
#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/GuideMove.h"
#include "core/StartTimer.h"
#include "core/TileHint.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Audio.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Text.h"
#include "persistence/DataManager.h"
#include "rules/AchievementStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"

namespace tarvex {

using Item = CurrencyController::Item;
using Contrast = Corvane::Strategy::ContrastStrategy;
using Path = Tile::Path;

namespace {

constexpr float kHintFadeTime = 0.25f;
constexpr float kJiggleShare = 0.1f;
constexpr float kJiggleOutTime = 0.05f;
constexpr float kJiggleAcrossTime = 0.1f;

Item ItemOf(Board::HintType type) { return BoardControls::HintItem(static_cast<int>(type)); }

}  // namespace

Board::HintType BoardHints::LevelHintType() const {
  return board_.level_.mode != Level::LevelMode::Daily && board_.level_.moveBall ? HintType::Guide
                                                                                 : HintType::Path;
}

TileHint* BoardHints::GetTileHint(CellPos position) const {
  for (TileHint* hint : tileHints_) {
    if (hint->position() == position) return hint;
  }
  return nullptr;
}

// The level's hintPath must be set, because it is dereferenced before the length test.
void BoardHints::PrepareHints() {
  const std::vector<CellPos>& h = *board_.level_.hintPath;
  std::size_t n = h.size();
  // The start and goal cells get no outline, so a track needs an inner cell to show anything.
  if (n < 3 || LevelHintType() != HintType::Path) return;
  float tileWidth = board_.width_ / static_cast<float>(board_.size_);
  TileHint* previous = nullptr;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    auto* hint = board_.hintLayer_->Create<TileHint>(h[i], tileWidth);
    // Each outline gets the offsets to its neighbours on the track: for the cells (0,0), (1,0),
    // (1,1) the middle one gets (-1,0) and (0,1).
    hint->SetPaths({h[i - 1] - h[i], h[i + 1] - h[i]});
    hint->UpdateUI();
    hint->ChangeBackgroundParent(board_.hintBackgroundLayer_);
    if (i == 1) hint->SetFadeIn(true);
    // With a single inner cell, n is 3 and i is 1, so both ends meet in the same outline and only
    // the fade-in is set.
    if (i == n - 2 && i != 1) hint->SetFadeOut(true);
    if (previous) previous->SetNextTileHint(hint);
    previous = hint;
    tileHints_.push_back(hint);
  }
}

void BoardHints::DestroyHints() {
  for (TileHint* hint : tileHints_) hint->Destroy();
  tileHints_.clear();
  isHintPrewarm_ = false;
}

void BoardHints::ShowHint() {
  hintShowing_ = true;
  for (TileHint* hint : tileHints_) hint->Show();
  if (tileHints_.empty()) return;
  // One animDuration for each outline plus a random part; the loop and PrewarmHint get the same
  // value so that they agree on the starting point.
  float t = engine::Random::Value() * TileHint::animDuration +
            TileHint::animDuration * static_cast<float>(tileHints_.size());
  tileHints_.front()->PlayAnimLoop(t);
  if (!isHintPrewarm_) {
    isHintPrewarm_ = true;
    TileHint::PrewarmHint(tileHints_, t);
  }
}

void BoardHints::HideHint() {
  for (TileHint* hint : tileHints_) hint->Hide();
  hintShowing_ = false;
}

void BoardHints::HideAllHint() {
  if (hintShowing_) HideHint();
  if (board_.guideHintShowing_) HideGuideHint();
}

void BoardHints::CheckHintPathVaild() {
  for (TileHint* hint : tileHints_) {
    Tile* tile = board_.GetTile(hint->position());
    hint->CheckPath(tile ? std::optional<std::vector<Path>>(tile->Paths()) : std::nullopt);
  }
}

void BoardHints::ShowGuideHint() {
  // Raised before ResetLevel so that code run by the reset already sees the guide as showing.
  board_.guideHintShowing_ = true;
  if (board_.InChallenge())
    board_.challenge_.setChallengeScore(board_.challenge_.challengeScoreTemp_);
  Level level = board_.level_;
  board_.ResetLevel(level, false);
  board_.guideLayer_->SetActive(true);
  board_.guideLayer_->SetAlpha(0);
  engine::DOFade(*board_.guideLayer_, 1, kHintFadeTime)->SetEase(engine::Ease::InOutSine);
  // The hand overlay replaces itself at every step; the first one is made here.
  if (!GuideMove::Instance()) board_.guideLayer_->Create<GuideMove>(false);
  board_.SetGuideHintShowing(true);
  if (StartTimer* timer = board_.startTimer()) timer->StopAndComplete();
}

// Nothing here resets the level a second time, so play goes on from the position reached, with the
// ball at normal speed and resumed under the board's pause id.
void BoardHints::HideGuideHint() {
  board_.guideHintShowing_ = false;
  if (Ball* b = board_.ball()) {
    b->SetAccelerateType(Ball::AccelerateType::Normal);
    board_.BallResume(Board::kBoardPauseId);
  }
  board_.history_.HideGuideHand();
  board_.controls_.UpdateGameButtons();
}

void BoardHints::UseHint() {
  HideAllHint();
  usedHint_ = true;
  ShowHint();
}

void BoardHints::UseGuideHint() {
  HideAllHint();
  usedGuideHint_ = true;
  ShowGuideHint();
}

// Tries an owned item first, then the item's price in gems. If neither works the shop is offered
// and the result is false, so the caller must not show the hint.
bool BoardHints::PayForHint(HintType type) {
  Item item = ItemOf(type);
  if (CurrencyController::UseItem(item)) {
    board_.controls_.UpdateHintButtonText();
    return true;
  }
  if (CurrencyController::DebitBalance(CurrencyController::ItemPrice(item))) return true;
  if (board_.onOpenShop.Count() == 0) engine::Log::Warning("Board: not enough gems for a hint");
  board_.onOpenShop.Invoke();
  return false;
}

void BoardHints::OnClickHint() {
  if (board_.isGuiding_ || board_.state_.status != Board::LevelStatus::Playing) return;
  engine::Audio::Instance().PlaySound("Button", 1.0f);
  // The explanation takes the place of the first click, which costs nothing. The listener count is
  // tested before the flag is saved, so it is not marked as seen when nobody would show it.
  if (Contrast::Props::IsShowHintGuide() && !DataManager::LoadShowHintGuide() &&
      board_.onShowItemGuide.Count() > 0) {
    DataManager::SaveShowHintGuide();
    board_.onShowItemGuide.Invoke(HintType::Path);
    return;
  }
  if (hintShowing_) {
    HideHint();
    return;
  }
  // UseHint sets usedHint_, so payment and the achievement belong to the first showing and later
  // ones are free.
  if (!usedHint_) {
    if (!PayForHint(HintType::Path)) return;
    Corvane::Strategy::AchievementStrategy::AddHintUse(1);
  }
  UseHint();
}

void BoardHints::OnClickGuideHint() {
  if (board_.isGuiding_ || board_.state_.status != Board::LevelStatus::Playing) return;
  engine::Audio::Instance().PlaySound("Button", 1.0f);
  if (Contrast::Props::IsShowHintGuide() && !DataManager::LoadShowGuideHintGuide() &&
      board_.onShowItemGuide.Count() > 0) {
    DataManager::SaveShowGuideHintGuide();
    board_.onShowItemGuide.Invoke(HintType::Guide);
    return;
  }
  if (board_.guideHintShowing_) {
    HideGuideHint();
    return;
  }
  if (!usedGuideHint_ && !PayForHint(HintType::Guide)) return;
  UseGuideHint();
}

void BoardHints::OnUpdate(float /*dt*/) {
  if (!hintTimer_.IsRunning()) return;
  if (usedHint_ || usedGuideHint_) {
    hintTimer_.Stop();
    return;
  }
  if (hintTimer_.Elapsed() <= Board::kHintReminderDelay) return;
  // Stopping the timer makes this run once: later updates return at the IsRunning test and no
  // second loop is started.
  hintTimer_.Stop();
  auto loop = engine::Sequence::Create();
  loop->AppendCallback([this] { ItemButtonJiggle(); }).AppendInterval(Board::kJiggleInterval);
  loop->SetLoops(-1);
  loop->SetLink(&board_);
  jiggleLoop_ = loop;
}

// The turns alternate, starting with the path hint. After the guide hint was used, both turns go
// to the path hint; after the path hint was used, its turn passes without a shake.
void BoardHints::ItemButtonJiggle() {
  bool pathTurn = jigglePathTurn_;
  jigglePathTurn_ = !jigglePathTurn_;
  auto usable = [](BoardButton* b) { return b->ActiveInHierarchy() && b->Interactable(); };
  if (pathTurn || usedGuideHint_) {
    if (!usedHint_ && usable(board_.controls_.hintButton_))
      JiggleButton(*board_.controls_.hintButton_);
  } else if (!usedGuideHint_ && usable(board_.controls_.guideHintButton_)) {
    JiggleButton(*board_.controls_.guideHintButton_);
  }
}

void BoardHints::JiggleButton(BoardButton& button) {
  // The control draws its own picture, so the whole control shakes about its place in the row.
  float x = button.LocalPosition().x;
  // A 150 unit control at scale 1 moves 15 left in 0.05 s, 30 right in 0.1 s and 15 back in 0.05
  // s.
  float shift = button.Size().x * button.LocalScale().x * kJiggleShare;
  auto ease = [](engine::TweenPtr t) {
    t->SetEase(engine::Ease::InOutSine);
    return t;
  };
  auto seq = engine::Sequence::Create();
  seq->Append(ease(engine::DOLocalMoveX(button, x - shift, kJiggleOutTime)))
      .Append(ease(engine::DOLocalMoveX(button, x + shift, kJiggleAcrossTime)))
      .Append(ease(engine::DOLocalMoveX(button, x, kJiggleOutTime)));
  seq->SetLink(&button);
  jiggle_ = seq;
}

}  // namespace tarvex
