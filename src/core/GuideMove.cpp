/*
 * Guides the player through the next move with a frame on its target cell and, if a hook supplies
 * one, a hand. Construction makes an overlay the current one, OnStart fades it in, and PlaceHand
 * turns the board's move into the overlay's own coordinates. The current overlay and the hooks
 * share one state object in the game context. The hand is made in the constructor, so the hooks
 * must be set before that.
 */
#include "core/GuideMove.h"

#include <utility>

#include "core/Board.h"
#include "engine/base/GameContext.h"
#include "engine/runtime/NodeTweens.h"

namespace tarvex {

namespace {

struct GuideState {
  GuideMove* current = nullptr;
  GuideMove::Hooks hooks;
};

GuideState& S() { return engine::GameContext::Current().Get<GuideState>(); }

GuideMove*& Current() { return S().current; }

GuideMove::Hooks& TheHooks() { return S().hooks; }

}  // namespace

GuideMove::GuideMove(bool isGuide) : engine::Node("GuideMove"), isGuide_(isGuide) {
  Current() = this;
  SetPivot({0, 0});
  dotLineBox_ = Create<engine::Image>("DotLineBox", "Art/Guide/dot_line_box.svg");
  dotLineBox_->SetSize({100, 100});
  dotLineBox_->SetRaycastTarget(false);
  if (TheHooks().makeHand) guideHand_ = TheHooks().makeHand(*this);
  SetAlpha(0);
}

GuideMove::~GuideMove() {
  // The slot is cleared only if this overlay still holds it, because a replacement may already be
  // registered there.
  if (Current() == this) Current() = nullptr;
}

GuideMove* GuideMove::Instance() { return Current(); }

void GuideMove::SetHooks(Hooks hooks) { TheHooks() = std::move(hooks); }

void GuideMove::OnDestroy() {
  if (Current() == this) Current() = nullptr;
}

void GuideMove::OnStart() { Show(); }

void GuideMove::UpdateGuide() {
  GuideMove* old = Current();
  if (!old || !old->Parent()) return;
  // The new overlay takes the slot in its constructor, so the old one, hidden afterwards, finds
  // itself replaced and leaves the slot alone.
  old->Parent()->Create<GuideMove>(old->isGuide_);
  old->HideAndDestroy();
}

void GuideMove::Show() {
  if (!enable_) return;
  ShowGroup(true);
  if (isGuide_ && TheHooks().onTutorialShow) TheHooks().onTutorialShow();
  PlaceHand();
}

void GuideMove::Hide() {
  if (enable_) ShowGroup(false);
}

void GuideMove::HideAndDestroy() {
  // Turned off first so that later Show and Hide calls cannot disturb the fade that ends in
  // Destroy; ShowGroup is called directly for the same reason.
  enable_ = false;
  if (Current() == this) Current() = nullptr;
  engine::NodeRef<engine::Node> self(this);
  ShowGroup(false, [self] {
    if (self) self->Destroy();
  });
}

void GuideMove::ShowGroup(bool show, std::function<void()> onComplete) {
  if (show) SetActive(true);
  if (fade_) fade_->Kill();
  engine::NodeRef<engine::Node> self(this);
  fade_ = engine::DOFade(*this, show ? 1.0f : 0.0f, kFadeTime);
  fade_->SetEase(engine::Ease::InOutSine).OnComplete([self, show, done = std::move(onComplete)] {
    if (!show && self) self->SetActive(false);
    if (done) done();
  });
}

void GuideMove::PlaceHand() {
  handPlaced_ = false;
  Board* board = Board::instance;
  if (!board) return;
  std::optional<AMove> m = board->GetGuideMove();
  if (!m) return;
  Tile* tile = board->GetTile(m->fromPosition);
  if (!tile) return;
  float scale = WorldTransform().a;
  CellPos step = m->toPosition - m->fromPosition;
  engine::Vec2 start = tile->WorldPosition();
  // With a tile width of 100, an overlay scale of 0.5 and a step of one cell, the end lies 50
  // world units from the start.
  engine::Vec2 end = start + engine::Vec2{step.x, step.y} * (tile->width() * scale);
  engine::Vec2 localEnd = WorldToLocal(end);
  dotLineBox_->SetSize({tile->width(), tile->width()});
  dotLineBox_->SetLocalPosition(localEnd);
  if (guideHand_) {
    engine::Vec2 localStart = WorldToLocal(start);
    // The speed is the distance itself, so every drag takes the same second.
    guideHand_->SetStartAndEnd(localStart, localEnd)
        .SetSpeed(engine::Distance(localStart, localEnd) / kHandTravelTime)
        .SetPosition(localStart);
    if (m->fromPosition == m->toPosition) {
      guideHand_->PlayPress();
    } else {
      guideHand_->PlayMove();
    }
  }
  handPlaced_ = true;
}

}  // namespace tarvex
