/*
 * Runs an endless back-and-forth alpha fade on the picture from the moment the node starts, and
 * kills that tween on Stop or destruction.
 */
#include "core/BallAnimation1.h"

#include <utility>

#include "engine/runtime/NodeTweens.h"

namespace tarvex {

BallAnimation1::BallAnimation1(std::string picture)
    : engine::Image("BallAnimation1", std::move(picture)) {}

void BallAnimation1::OnStart() {
  fade_ = engine::DOFade(*this, kAlpha, kSeconds);
  fade_->SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

void BallAnimation1::Stop() {
  if (fade_) fade_->Kill();
  fade_.reset();
}

void BallAnimation1::OnDestroy() { Stop(); }

}  // namespace tarvex
