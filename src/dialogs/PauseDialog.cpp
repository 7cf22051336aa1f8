/*
 * Builds the pause panel with its music and sound toggles and three ways out, then fits it to the
 * current play mode. OnCreate has to run before OnStart, which uses the menu button made there.
 */
#include "dialogs/PauseDialog.h"

#include "dialogs/DialogButtons.h"
#include "engine/ui/Button.h"
#include "persistence/Prefs.h"
#include "screens/Sound.h"
#include "screens/ToggleMusic.h"
#include "screens/ToggleSound.h"

namespace tarvex {

PauseDialog::PauseDialog() : Dialog("PauseDialog") {
  // Pausing interrupts play; an ad on top would only lengthen the interruption.
  setEnableAd(false);
}

void PauseDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Node& panel = *Panel();
  // The toggles mirror each other about the centre: at x -110 and 110 with a width of 170, a gap
  // of 50 stays between them.
  auto* music = panel.Create<ToggleMusic>();
  music->SetSize({170, 170});
  music->SetLocalPosition({-110, 50});
  auto* sound = panel.Create<ToggleSound>();
  sound->SetSize({170, 170});
  sound->SetLocalPosition({110, 50});
  auto* home = DialogButtons::AddRound(panel, "ButtonHome", "Art/Screens/button_home.svg", -290);
  buttonMenu_ = DialogButtons::AddRound(panel, "ButtonMenu", "Art/Screens/button_menu.svg", -130);
  auto* resume = AddButton("ButtonContinue", engine::LocalizationKey("CONTINUE"),
                           "Art/Dialogs/button_green.svg", 180);
  clicks_.push_back(DialogButtons::GoHome(*home));
  clicks_.push_back(DialogButtons::GoLevelList(*buttonMenu_));
  clicks_.push_back(resume->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    Close();
  }));
}

void PauseDialog::OnStart() {
  Dialog::OnStart();
  SetTitle("PAUSED");
  // Daily and challenge plays have no level list to go back to.
  Level::LevelMode mode = Prefs::GetCurrentMode();
  // The button is built for every mode and only switched off here, so its click subscription stays
  // in place.
  if (mode == Level::LevelMode::Daily || mode == Level::LevelMode::Challenge)
    buttonMenu_->SetActive(false);
}

}  // namespace tarvex
