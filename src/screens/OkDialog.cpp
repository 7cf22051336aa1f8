/*
 * Builds the message and button, and on a click plays the sound, runs the callback if one is set,
 * then closes the dialog.
 */
#include "screens/OkDialog.h"

#include "engine/ui/Button.h"
#include "screens/Sound.h"

namespace tarvex {

OkDialog::OkDialog() : Dialog("OkDialog") {}

void OkDialog::OnCreate() {
  Dialog::OnCreate();
  message_ = AddMessage();
  ok_ = AddButton("OkButton", engine::LocalizationKey("OK"), "Art/Dialogs/button_green.svg", 0);
  click_ = ok_->onClick.Subscribe([this] { OnOkClick(); });
}

void OkDialog::OnOkClick() {
  Sound::PlayDefaultButton();
  if (onOkClick) onOkClick();
  Close();
}

}  // namespace tarvex
