/*
 * Asks for confirmation and ends the application only through Quit, which the yes button calls;
 * the no button plays a click and closes the dialog. The message is bound in OnCreate, the title
 * set in OnStart.
 */
#include "dialogs/QuitGameDialog.h"

#include "engine/runtime/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "screens/Sound.h"

namespace tarvex {

QuitGameDialog::QuitGameDialog() : Dialog("QuitGameDialog") {
  // A player on the way out is not held up by an ad.
  setEnableAd(false);
}

void QuitGameDialog::OnCreate() {
  Dialog::OnCreate();
  LocalizationText::Bind(*AddMessage(), "Do you want to quit the game?");
  auto* no =
      AddButton("ButtonNo", engine::LocalizationKey("NO"), "Art/Dialogs/button_green.svg", -200);
  auto* yes =
      AddButton("ButtonYes", engine::LocalizationKey("QUIT"), "Art/Dialogs/button_red.svg", 200);
  clicks_.push_back(no->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    Close();
  }));
  clicks_.push_back(yes->onClick.Subscribe([this] { Quit(); }));
}

void QuitGameDialog::OnStart() {
  Dialog::OnStart();
  SetTitle("QUIT");
}

void QuitGameDialog::Quit() {
  // Without an app instance nothing happens and the dialog stays open, since Quit does not close
  // it.
  if (engine::App* app = engine::App::Instance()) app->Quit();
}

}  // namespace tarvex
