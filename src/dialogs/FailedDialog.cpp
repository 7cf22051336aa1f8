#include "dialogs/FailedDialog.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/LevelTitle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"
#include "scene/header/Localize.h"

namespace tarvex {

FailedDialog::FailedDialog() : Dialog("FailedDialog") {}

void FailedDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Node& panel = *Panel();
  auto* failed = panel.Create<engine::Image>("Failed", "Art/Screens/button_close.svg");
  failed->SetSize({200, 200});
  failed->SetLocalPosition({0, 60});
  auto* home = DialogButtons::AddRound(panel, "ButtonHome", "Art/Screens/button_home.svg", -290);
  auto* menu = DialogButtons::AddRound(panel, "ButtonMenu", "Art/Screens/button_menu.svg", -130);
  auto* retry = AddButton("ButtonRetry", Localize("RETRY"), "Art/Dialogs/button_green.svg", 180);
  clicks_.push_back(DialogButtons::GoHome(*home));
  clicks_.push_back(DialogButtons::GoLevelList(*menu));
  clicks_.push_back(DialogButtons::Replay(*retry));
}

void FailedDialog::OnStart() {
  Dialog::OnStart();
  SetTitle(LevelTitle::Text(Prefs::currentLevel()));
}

}  // namespace tarvex
