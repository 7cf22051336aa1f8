/*
 * A tap runs the base button's handling first, then asks the dialog controller, if there is one,
 * for the dialog.
 */
#include "screens/ButtonPause.h"

#include "screens/DialogController.h"

namespace tarvex {

ButtonPause::ButtonPause(std::string name, std::string picture)
    : MyButton(std::move(name), std::move(picture)) {}

void ButtonPause::OnClick() {
  MyButton::OnClick();
  if (DialogController* dialogs = DialogController::instance())
    dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

}  // namespace tarvex
