#include "dialogs/DialogRewardAd.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/ConfigController.h"
#include "screens/IGameScreen.h"

namespace tarvex {

DialogRewardAd::DialogRewardAd(RewardRequestSource source)
    : BreathVideoButton("DialogRewardAd", "Art/Dialogs/button_green.svg") {
  setRequestSource(source);
}

void DialogRewardAd::OnCreate() {
  BreathVideoButton::OnCreate();
  setRewardGemCount(ConfigController::Config().rewardedVideoAmount);
  SetSize({320, 130});
  AddVideoMark({105, 70}, {-80, 4});
  text_ = Create<engine::Text>("Text");
  engine::TextStyle style;
  style.size = 52;
  style.bold = true;
  text_->SetStyle(style);
  text_->SetColor(engine::Color::White());
  text_->SetSize({160, 100});
  text_->SetLocalPosition({70, 4});
  // The button's own picture darkened, so the dim keeps to its rounded shape.
  overlay_ = Create<engine::Image>("Overlay", Picture());
  overlay_->SetStretch();
  overlay_->SetTint({0, 0, 0, 255});
  overlay_->SetAlpha(0);
}

void DialogRewardAd::InitHandler(bool isLoaded) {
  text_->SetString(fmt::format(fmt::runtime(textFormat_), rewardGemCount()));
  if (isLoaded) {
    StartBreath();
  } else {
    SetShow(false);
  }
}

void DialogRewardAd::Dim(bool dimmed) {
  SetInteractable(!dimmed);
  engine::DOFade(*overlay_, dimmed ? kDimmedAlpha : 0.0f, kFadeSeconds)
      ->SetEase(engine::Ease::InOutSine);
}

void DialogRewardAd::ShowHandler() {
  Dim(false);
  StartBreath();
}

void DialogRewardAd::HideHandler() {
  // It stays where it is, dimmed, so the dialog's layout does not jump.
  StopBreath();
  Dim(true);
}

void DialogRewardAd::CreditBalance(int count) {
  // A dialog that names its own landing place keeps it; on the game screen the header's counter.
  IGameScreen* game = IGameScreen::current;
  if (!target() && game) setTarget(game->GetRubyRegion());
  if (target()) setShowGemAnimation(true);
  BreathVideoButton::CreditBalance(count);
}

void DialogRewardAd::OnGemsLanded() {
  if (IGameScreen* game = IGameScreen::current) game->CurrencyBallanceUpdate();
}

}  // namespace tarvex
