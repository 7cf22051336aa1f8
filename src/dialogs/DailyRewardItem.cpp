/*
 * Stacks the reward picture on a glow that turns for as long as the item lives. The images are
 * made in OnCreate, so the setters need it to have run.
 */
#include "dialogs/DailyRewardItem.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"

namespace tarvex {

void DailyRewardItem::OnCreate() {
  SetSize({200, 200});
  imageLight_ = Create<engine::Image>("Light", "Art/Challenge/glow.svg");
  imageLight_->SetSize({360, 360});
  imageLight_->SetRaycastTarget(false);
  imageItem_ = Create<engine::Image>("Item", sprites[kGems]);
  imageItem_->SetSize({140, 140});
  imageItem_->SetPreserveAspect(true);
}

void DailyRewardItem::OnStart() {
  // A full relative turn ends at the angle where it began, so restarting the loop shows no jump.
  engine::DORotate(*imageLight_, 360, kGlowTurn)
      ->SetRelative(true)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

DailyRewardItem& DailyRewardItem::SetSprite(int index) {
  if (index >= 0 && index < static_cast<int>(sprites.size())) {
    imageItem_->SetPicture(sprites[static_cast<std::size_t>(index)]);
  }
  return *this;
}

void DailyRewardItem::HideItem() { imageItem_->SetAlpha(0); }

void DailyRewardItem::Hide() {
  // A repeated call replaces the running fade instead of leaving two on the same alpha.
  if (fade_) fade_->Kill();
  fade_ = engine::DOFade(*this, 0, kFade);
  fade_->SetEase(engine::Ease::InOutSine);
}

}  // namespace tarvex
