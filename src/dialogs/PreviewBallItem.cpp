/*
 * Layers a glow ring, a holder for the ball and a check mark, then animates ring and mark as the
 * skin is chosen or dropped. SetBall swaps the holder's ball without touching the other two; both
 * it and SetCurrent need the nodes made in OnCreate.
 */
#include "dialogs/PreviewBallItem.h"

#include "core/Ball.h"
#include "core/BallProvider.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"

namespace tarvex {

PreviewBallItem::PreviewBallItem() : engine::Node("PreviewBallItem") {}

void PreviewBallItem::OnCreate() {
  SetSize({kBallSize, kBallSize});
  imageSelect_ = Create<engine::Image>("imageSelect", "Art/Shop/select.svg");
  imageSelect_->SetSize({kBallSize * 1.35f, kBallSize * 1.35f});
  imageSelect_->SetRaycastTarget(false);
  imageSelect_->SetAlpha(0);
  ballContent_ = Create<engine::Node>("ballContent");
  imageMark_ = Create<engine::Image>("imageMark", "Art/Shop/check.svg");
  imageMark_->SetSize({64, 64});
  imageMark_->SetLocalPosition({kBallSize * 0.42f, -kBallSize * 0.36f});
  imageMark_->SetRaycastTarget(false);
  imageMark_->SetFill({engine::ImageFill::Method::Radial360, 0.0f});
  imageMark_->SetAlpha(0);
}

void PreviewBallItem::SetBall(int index, float size) {
  // The old ball goes first, so without a provider the item is left empty.
  if (Ball* old = ball_.Get()) old->Destroy();
  BallProvider* provider = BallProvider::Instance();
  if (!provider) return;
  ball_ = provider->GetBall(index, ballContent_);
  if (Ball* b = ball_.Get()) b->SetLocalScale(size / Ball::pictureSize);
}

void PreviewBallItem::SetCurrent(bool current) {
  // Stops what an earlier call started; a fade-out still running would work against the values set
  // below.
  for (engine::TweenPtr* t : {&selectFade_, &markFade_, &markFill_}) {
    if (*t) (*t)->Kill();
    t->reset();
  }
  if (current) {
    selectFade_ = engine::DOFade(*imageSelect_, 1, kFade);
    // The mark is drawn round by its fill rather than faded in, so it starts fully opaque with
    // nothing filled.
    imageMark_->SetAlpha(1);
    imageMark_->SetFillAmount(0);
    engine::Image* mark = imageMark_;
    markFill_ = engine::DOValue(
        *imageMark_, [mark] { return mark->Fill().amount; },
        [mark](float v) { mark->SetFillAmount(v); }, 1.0f, kFill);
  } else {
    selectFade_ = engine::DOFade(*imageSelect_, 0, kFade);
    markFade_ = engine::DOFade(*imageMark_, 0, kFade);
  }
}

}  // namespace tarvex
