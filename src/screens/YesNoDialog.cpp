/*
 * Runs the owner's callback for the chosen answer, plays the button sound and closes the dialog.
 */
#include "screens/YesNoDialog.h"

#include "engine/ui/Button.h"
#include "screens/Sound.h"

namespace tarvex {

YesNoDialog::YesNoDialog() : Dialog("YesNoDialog") {}

void YesNoDialog::OnCreate() {
  Dialog::OnCreate();
  message_ = AddMessage();
  no_ = AddButton("NoButton", engine::LocalizationKey("NO"), "Art/Dialogs/button_red.svg", -190);
  yes_ =
      AddButton("YesButton", engine::LocalizationKey("YES"), "Art/Dialogs/button_green.svg", 190);
  yesClick_ = yes_->onClick.Subscribe([this] { OnYesClick(); });
  noClick_ = no_->onClick.Subscribe([this] { OnNoClick(); });
}

void YesNoDialog::OnYesClick() {
  // An unset callback is skipped, as calling an empty std::function throws. The callback runs
  // while the dialog is still open.
  if (onYesClick) onYesClick();
  Sound::PlayDefaultButton();
  Close();
}

void YesNoDialog::OnNoClick() {
  if (onNoClick) onNoClick();
  Sound::PlayDefaultButton();
  Close();
}

}  // namespace tarvex
