/*
 * A tap runs the base button's handling, then quits the application if an instance exists.
 */
#include "screens/ButtonQuitGame.h"

#include "engine/runtime/App.h"

namespace tarvex {

ButtonQuitGame::ButtonQuitGame(std::string name, std::string picture)
    : MyButton(std::move(name), std::move(picture)) {}

void ButtonQuitGame::OnClick() {
  MyButton::OnClick();
  if (engine::App* app = engine::App::Instance()) app->Quit();
}

}  // namespace tarvex
