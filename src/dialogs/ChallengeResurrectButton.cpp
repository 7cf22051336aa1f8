#include "dialogs/ChallengeResurrectButton.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/ChallengeStrategy.h"
#include "rules/CurrencyController.h"
#include "scene/header/Localize.h"
#include "screens/Sound.h"
#include "screens/Toast.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ChallengeStrategy;
}

ChallengeResurrectButton::ChallengeResurrectButton()
    : engine::Button("ResurrectButton", "Art/Dialogs/button_green.svg") {}

void ChallengeResurrectButton::OnCreate() {
  SetSize({320, 130});
  auto* gem = Create<engine::Image>("Gem", "Art/Header/ruby.svg");
  gem->SetSize({80, 80});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({-55, 6});
  textGem_ = Create<engine::Text>("TextGem");
  engine::TextStyle style;
  style.size = 56;
  style.bold = true;
  textGem_->SetStyle(style);
  textGem_->SetColor(engine::Color::White());
  textGem_->SetSize({150, 100});
  textGem_->SetLocalPosition({55, 6});
  textGem_->SetString(fmt::format("×{0}", ChallengeStrategy::resurrectGem));
  click_ = onClick.Subscribe([this] { OnClick(); });
}

void ChallengeResurrectButton::OnClick() {
  Sound::PlayDefaultButton();
  if (!CurrencyController::DebitBalance(ChallengeStrategy::resurrectGem)) {
    Toast::ShowMessage(Localize("You don't have enough gems"), kToastSeconds);
    return;
  }
  if (resurrect_) resurrect_();
}

}  // namespace tarvex
