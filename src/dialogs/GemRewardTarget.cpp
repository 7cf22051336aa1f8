/*
 * Shows a gem count that callers either set step by step or read from the balance, and fades the
 * whole counter in and out.
 */
#include "dialogs/GemRewardTarget.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "rules/CurrencyController.h"
#include "screens/FlowStyle.h"

namespace tarvex {

void GemRewardTarget::OnCreate() {
  SetSize({300, 100});
  auto* back = Create<engine::Image>("Back", "Art/Header/gem_region.svg");
  back->SetSize({300, 100});
  gem_ = Create<engine::Image>("Gem", "Art/Header/ruby.svg");
  gem_->SetSize({80, 80});
  gem_->SetLocalPosition({-100, 0});
  textCount_ = FlowStyle::AddText(*this, "TextCount", "0", 56, engine::Color::White(), {180, 80});
  textCount_->SetLocalPosition({30, 0});
}

// Changes only what is displayed; the player's balance is untouched, so the number may run behind
// it until UpdateGemCount.
void GemRewardTarget::SetGemCount(int count) {
  gemCount_ = count;
  textCount_->SetString(fmt::format("{0}", count));
}

void GemRewardTarget::UpdateGemCount() { SetGemCount(CurrencyController::GetBalance()); }

void GemRewardTarget::FadeTo(float alpha) {
  // Show and Hide share one tween, so the latest call wins even in the middle of a fade.
  if (fade_) fade_->Kill();
  fade_ = engine::DOFade(*this, alpha, kFade);
  fade_->SetEase(engine::Ease::InOutSine);
}

void GemRewardTarget::Show() { FadeTo(1); }
void GemRewardTarget::Hide() { FadeTo(0); }

}  // namespace tarvex
