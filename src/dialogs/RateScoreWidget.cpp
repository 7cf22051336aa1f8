/*
 * Builds a row of star buttons, each with a lit picture on top that starts hidden, and turns
 * presses into a score by showing the first ones.
 */
#include "dialogs/RateScoreWidget.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tarvex {

RateScoreWidget::RateScoreWidget() : engine::Node("rateScoreWidget") {}

void RateScoreWidget::OnCreate() {
  SetSize({kStars * kEdge, kEdge});
  for (int i = 0; i < kStars; ++i) {
    auto* star = Create<engine::Button>("Star" + std::to_string(i + 1), "Art/Stars/star_slot.svg");
    star->SetSize({kEdge, kEdge});
    // Centres the row on the widget: the x positions run -240, -120, 0, 120, 240.
    star->SetLocalPosition({(static_cast<float>(i) - (kStars - 1) / 2.0f) * kEdge, 0});
    auto* lit = star->Create<engine::Image>("Lit", "Art/Stars/star.svg");
    lit->SetSize({kEdge, kEdge});
    lit->SetActive(false);
    stars_[static_cast<std::size_t>(i)] = star;
    lit_[static_cast<std::size_t>(i)] = lit;
    clicks_.push_back(star->onClick.Subscribe([this, i] { SetScore(i + 1); }));
  }
}

void RateScoreWidget::SetScore(int score) {
  score_ = score;
  for (int i = 0; i < kStars; ++i) lit_[static_cast<std::size_t>(i)]->SetActive(i < score);
}

// Turns each star 0, 15, 0, 15, 0 degrees in four legs of 0.1 seconds. The even number of legs
// ends upright, and the reset keeps a repeated shake from starting at a slant.
void RateScoreWidget::Shake() {
  for (engine::Button* star : stars_) {
    star->SetLocalRotation(0);
    engine::DORotate(*star, 15, kShakeSeconds / 4)
        ->SetLoops(4, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
  }
}

}  // namespace tarvex
