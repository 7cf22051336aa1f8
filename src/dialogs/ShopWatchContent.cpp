/*
 * Builds the card's glow, gem, message and one or two buttons, then keeps them in step with the
 * language and the player's presses. OnCreate makes the text before the first ShowMessage, which
 * the language subscription runs again on each change. A press plays the click sound, disables its
 * own button and only then calls the action its owner has set, if there is one. The glow turns on
 * an endless tween that OnDestroy stops.
 */
#include "dialogs/ShopWatchContent.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationController.h"
#include "persistence/ConfigController.h"
#include "rules/ContrastStrategy.h"
#include "screens/BreathVideoButton.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"
#include "services/ads/AdmobController.h"

namespace tarvex {

ShopWatchContent::ShopWatchContent() : ShopDialogContent("ShopWatchContent") {}

// The new look gives each way its own colour, while the old one uses kOldColor for both.
std::string ShopWatchContent::Message() {
  const bool newUI = Corvane::Strategy::ContrastStrategy::UI::IsNewUI();
  return LocalizationController::JoinLines(
      {LocalizationController::GetText("Not enough diamonds"), "",
       fmt::format("<color={}>{}</color>", newUI ? kWay1Color : kOldColor,
                   LocalizationController::GetText(kWay1)),
       fmt::format("<color={}>{}</color>", newUI ? kWay2Color : kOldColor,
                   LocalizationController::GetText(kWay2))});
}

void ShopWatchContent::ShowMessage() {
  textMessage_->SetString(Message());
  LocalizationController::ProcessText(*textMessage_);
  // A right-to-left language reads this message from the right edge.
  engine::TextStyle style = textMessage_->Style();
  // Only the alignment changes on the style just read, so the wrapping set in OnCreate survives a
  // language change.
  style.hAlign = LocalizationController::GetLanguageInfo().RightToLeft() ? engine::HAlign::Right
                                                                         : engine::HAlign::Center;
  textMessage_->SetStyle(style);
}

void ShopWatchContent::OnCreate() {
  ShopDialogContent::OnCreate();
  imageLight_ = Create<engine::Image>("imageLight", "Art/Challenge/glow.svg");
  imageLight_->SetSize({520, 520});
  imageLight_->SetLocalPosition({0, 250});
  imageLight_->SetRaycastTarget(false);
  auto* gem = Create<engine::Image>("gem", "Art/Header/ruby.svg");
  gem->SetSize({200, 200});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({0, 250});
  gem->SetRaycastTarget(false);

  textMessage_ = AddCardText("textMessage", 50, {0, -80}, {780, 360});
  engine::TextStyle style = textMessage_->Style();
  style.wrap = true;
  textMessage_->SetStyle(style);
  ShowMessage();
  language_ = LocalizationController::OnLanguageChanged().Subscribe(
      [this](const LanguageInfo&) { ShowMessage(); });

  buttonLayout_ = Create<engine::Node>("buttonLayout");
  buttonLayout_->SetLocalPosition({0, -420});
  AdmobController* ads = AdmobController::instance();
  // Readiness is sampled once, as the card is built, and a null controller counts as no video. It
  // decides where the buy button sits: at -200 beside the watch button, or at 0, the middle, on
  // its own.
  const bool video = ads && ads->IsRewardLoaded();
  buttonBuy_ = AddCardButton("buttonBuy", engine::LocalizationKey("GET GEMS"),
                             "Art/Dialogs/button_green.svg", {video ? -kButtonGap : 0, 0});
  buttonBuy_->SetParent(buttonLayout_, false);
  // Without a video the watch button hides itself and the gem page is the only way on.
  buttonWatch_ =
      buttonLayout_->Create<BreathVideoButton>("buttonWatch", "Art/Dialogs/button_green.svg");
  buttonWatch_->SetSize({360, 140});
  buttonWatch_->SetLocalPosition({kButtonGap, 0});
  buttonWatch_->setRequestSource(RewardRequestSource::Shop2);
  buttonWatch_->setHideInAdNotAvailable(true);
  // The amount has to be set before the label below is made, since that text reads it back through
  // rewardGemCount().
  buttonWatch_->setRewardGemCount(ConfigController::Config().rewardedVideoAmount);
  buttonWatch_->setShowGemAnimation(true);
  auto* watchContent = buttonWatch_->Create<engine::Node>("buttonWatchContent");
  buttonWatch_->AddVideoMark({105, 70}, {-90, 4})->SetParent(watchContent, false);
  FlowStyle::AddText(*watchContent, "Label", fmt::format("+{0}", buttonWatch_->rewardGemCount()),
                     52, FlowStyle::kCream, {160, 100})
      ->SetLocalPosition({70, 4});
  buttonWatch_->setButtonContent(watchContent);
  watch_ = buttonWatch_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    // Disabled before the action runs, so a second press cannot start it twice.
    buttonWatch_->SetInteractable(false);
    if (onClickWatch_) onClickWatch_();
  });
  buy_ = buttonBuy_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    buttonBuy_->SetInteractable(false);
    if (onClickBuy_) onClickBuy_();
  });

  // One turn of 360 degrees in 15 seconds is 24 degrees a second; with linear easing the restart
  // from the starting angle shows no jump.
  sequence_ = engine::DORotate(*imageLight_, -360, kLightTurnSeconds);
  sequence_->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
}

void ShopWatchContent::OnDestroy() {
  if (sequence_) sequence_->Kill();
}

}  // namespace tarvex
