/*
 * Asks whether to buy the way past a level, and charges for it before the level is completed. The
 * cost is read from the configuration both for the question and for the debit. NO only closes the
 * dialog, while YES goes through OnYes.
 */
#include "dialogs/SkipLevelDialog.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/ConfigController.h"
#include "rules/CurrencyController.h"
#include "screens/IGameScreen.h"
#include "screens/Sound.h"
#include "screens/Toast.h"

namespace tarvex {

SkipLevelDialog::SkipLevelDialog() : Dialog("SkipLevelDialog") {
  // Opened in the middle of a level: not a break in play, so no interstitial.
  setEnableAd(false);
}

void SkipLevelDialog::OnCreate() {
  Dialog::OnCreate();
  message_ = AddMessage();
  auto* no =
      AddButton("ButtonNo", engine::LocalizationKey("NO"), "Art/Dialogs/button_red.svg", -200);
  auto* yes =
      AddButton("ButtonYes", engine::LocalizationKey("SKIP"), "Art/Dialogs/button_green.svg", 200);
  clicks_.push_back(no->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    Close();
  }));
  clicks_.push_back(yes->onClick.Subscribe([this] { OnYes(); }));
}

void SkipLevelDialog::OnStart() {
  Dialog::OnStart();
  SetTitle("SKIP LEVEL");
  LocalizationText::Bind(*message_, "Skip this level for {0} gems?",
                         {std::to_string(ConfigController::Config().skipLevelCost)});
}

void SkipLevelDialog::OnYes() {
  Sound::PlayDefaultButton();
  // The debit comes first and its failure ends the method, so the level is not skipped unpaid.
  // After the toast the dialog stays open, and NO still closes it.
  if (!CurrencyController::DebitBalance(ConfigController::Config().skipLevelCost)) {
    Toast::ShowMessage(LocalizationController::GetText("You don't have enough gems"),
                       kToastSeconds);
    return;
  }
  if (IGameScreen::current) IGameScreen::current->CompleteBySkip();
  Close();
}

}  // namespace tarvex
