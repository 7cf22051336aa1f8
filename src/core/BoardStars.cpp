/*
 * Tracks the stars owned and the stars picked up in this run, and animates each pickup. A star
 * beyond those already owned flies to the next header slot, which lights up when the flight ends;
 * the others rise and fade on the spot. The counts go up at pickup, not at landing, so the header
 * can lag behind them for the length of a flight.
 */
#include "core/BoardStars.h"

#include <cmath>

#include "core/Board.h"
#include "engine/runtime/Audio.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "persistence/Prefs.h"
#include "rules/ChallengeStrategy.h"

namespace tarvex {

using engine::Vec2;
using Strategy = Corvane::Strategy::ChallengeStrategy;

namespace {

constexpr float kStarRise = 100;
constexpr float kStarFadeTime = 0.5f;
constexpr float kStarFlyTime = 0.7f;
// How far the flight curve bows to the right of the straight line, in canvas units.
constexpr float kStarFlyBow = 50;
constexpr float kSlotGrowTime = 0.2f;

// A header star slot shows its star through a child picture named "Star".
engine::Node* SlotStar(engine::Node& slot) { return slot.Find("Star"); }

bool SlotShown(engine::Node& slot) {
  engine::Node* star = SlotStar(slot);
  return star && star->ActiveSelf();
}

}  // namespace

int BoardStars::StoredNumStar() const {
  return Prefs::GetNumStar(Prefs::currentWorld(), Prefs::currentLevel());
}

// Daily play starts from nothing, while star mode shows the stored stars at once without
// animation. In other modes both counts are left as they are.
void BoardStars::InitStar() {
  if (board_.InDaily()) {
    starCollected_ = 0;
    currentStarCollected_ = 0;
  } else if (board_.InStarMode()) {
    currentStarCollected_ = 0;
    starCollected_ = StoredNumStar();
    for (int i = 0; i < starCollected_; ++i) ShowHeaderStar(i, false);
  }
}

// Does nothing without a header or for a slot out of range. The star picture is created the first
// time a slot is shown and merely switched on again after that.
void BoardStars::ShowHeaderStar(int slot, bool animate) {
  if (!board_.controls_.header_) return;
  std::vector<engine::Node*> slots = board_.controls_.header_->StarTransforms();
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
  engine::Node& frame = *slots[static_cast<std::size_t>(slot)];
  engine::Node* star = SlotStar(frame);
  if (!star) {
    auto* picture = frame.Create<engine::Image>("Star", "Art/Stars/star.svg");
    picture->SetSize(frame.Size());
    picture->SetRaycastTarget(false);
    star = picture;
  }
  star->SetActive(true);
  if (animate) {
    // Set to zero before the tween starts, so the star grows from nothing.
    star->SetLocalScale(0.0f);
    engine::DOScale(*star, 1.0f, kSlotGrowTime);
  } else {
    star->SetLocalScale(1.0f);
  }
}

void BoardStars::CollectTileStar(Tile& tile) {
  if (!tile.star()) return;
  // Points are given before CollectStar takes the star off the tile, and the check above keeps a
  // tile without a star from scoring.
  if (board_.InChallenge())
    board_.challenge_.setChallengeScore(board_.challenge_.challengeScore_ +
                                        Strategy::CalculateStarScore());
  CollectStar(tile);
  engine::Audio::Instance().PlaySound("GetStar", 1.0f);
}

void BoardStars::CollectStar(Tile& tile) {
  engine::Node* star = tile.UnlinkStar();
  if (!star) return;
  std::vector<engine::Node*> slots = board_.controls_.header_
                                         ? board_.controls_.header_->StarTransforms()
                                         : std::vector<engine::Node*>{};
  // With 2 stars owned, the first two pickups fade. At the third, 2 < 2 is false, so it flies to
  // slot index 2 and both counts become 3.
  bool owned = currentStarCollected_ < starCollected_;
  if (owned || starCollected_ >= static_cast<int>(slots.size())) {
    // Stars the player already owns, and stars with no slot to fly to, rise and fade.
    Vec2 at = star->LocalPosition();
    engine::DOLocalMove(*star, {at.x, at.y + kStarRise}, kStarFadeTime)
        ->SetEase(engine::Ease::OutSine);
    engine::DOFade(*star, 0, kStarFadeTime)
        ->SetEase(engine::Ease::InOutSine)
        .OnComplete([ref = engine::NodeRef<engine::Node>(star)] {
          if (ref) ref->Destroy();
        });
    if (!owned) ++starCollected_;
  } else {
    flyingStars_.push_back(engine::NodeRef<engine::Node>(star));
    Vec2 from = star->WorldPosition();
    Vec2 to = slots[static_cast<std::size_t>(starCollected_)]->WorldPosition();
    Vec2 mid = (from + to) * 0.5f;
    Vec2 dir = to - from;
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // The direction turned a quarter and scaled to length 1. Flying from (0,0) to (0,100) gives
    // (1,0), so the curve passes through (50,50). A flight of zero length gets no bow, which
    // avoids dividing by zero.
    Vec2 right = len > 0 ? Vec2{dir.y / len, -dir.x / len} : Vec2{};
    engine::PathOptions options;
    options.type = engine::PathOptions::Type::CatmullRom;
    // This object is not a node, so the callback watches the board instead and does nothing once
    // the board is gone.
    engine::NodeRef<engine::Node> self(&board_);
    engine::DOPath(*star, {mid + right * kStarFlyBow, to}, kStarFlyTime, options)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([this, self] {
          if (self) OnStarMoveComplete();
        });
    // Raised at take-off, so a star picked up during this flight aims at the following slot.
    ++starCollected_;
  }
  ++currentStarCollected_;
}

// Flights take equal time, so they land in the order they began: the front of the queue is the
// star that has arrived, and the first unlit slot is its slot. The queue entry is removed even if
// the node is already gone, which keeps later landings matched.
void BoardStars::OnStarMoveComplete() {
  if (board_.controls_.header_) {
    std::vector<engine::Node*> slots = board_.controls_.header_->StarTransforms();
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!SlotShown(*slots[i])) {
        ShowHeaderStar(static_cast<int>(i), true);
        break;
      }
    }
  }
  if (!flyingStars_.empty()) {
    if (engine::Node* star = flyingStars_.front().Get()) star->Destroy();
    flyingStars_.pop_front();
  }
}

}  // namespace tarvex
