/*
 * Builds one layout in OnCreate and adapts it in OnStart to the mode being played. Other modes
 * keep the cross, the level title and three buttons, while the daily one drops the cross and the
 * level list.
 */
#include "dialogs/FailedDialog.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/LevelTitle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"

namespace tarvex {

FailedDialog::FailedDialog() : Dialog("FailedDialog") {}

void FailedDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Node& panel = *Panel();
  failed_ = panel.Create<engine::Image>("Failed", "Art/Screens/button_close.svg");
  failed_->SetSize({200, 200});
  failed_->SetLocalPosition({0, 60});
  home_ = DialogButtons::AddRound(panel, "ButtonHome", "Art/Screens/button_home.svg", -290);
  menu_ = DialogButtons::AddRound(panel, "ButtonMenu", "Art/Screens/button_menu.svg", -130);
  retry_ = AddButton("ButtonRetry", engine::LocalizationKey("RETRY"),
                     "Art/Dialogs/button_green.svg", 180);
  clicks_.push_back(DialogButtons::GoHome(*home_));
  clicks_.push_back(DialogButtons::GoLevelList(*menu_));
  clicks_.push_back(DialogButtons::Replay(*retry_));
  // Retry doubles as the dialog's back button.
  SetBackButton(retry_);
}

void FailedDialog::OnStart() {
  Dialog::OnStart();
  if (Prefs::GetCurrentMode() != Level::LevelMode::Daily) {
    LevelTitle::Show(*Title(), Prefs::currentLevel());
    return;
  }
  // The day's puzzle has no level list; the buttons close up under the title.
  SetTitle("Failed !");
  failed_->SetActive(false);
  menu_->SetActive(false);
  home_->SetActive(true);
  // Replaces the x positions given in OnCreate and lifts the row from -230 to -150. menu_ is left
  // out of the list because CentreRow counts every node it is given, active or not.
  DialogButtons::CentreRow({home_, retry_}, DialogButtons::kRowY + 80);
}

}  // namespace tarvex
