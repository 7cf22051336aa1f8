/*
 * Routes each click to the virtual OnClick through a subscription made in OnCreate, so an override
 * receives the click instead.
 */
#include "screens/MyButton.h"

#include "screens/Sound.h"

namespace tarvex {

MyButton::MyButton(std::string name, std::string picture)
    : engine::Button(std::move(name), std::move(picture)) {}

void MyButton::OnCreate() {
  engine::Button::OnCreate();
  click_ = onClick.Subscribe([this] { OnClick(); });
}

void MyButton::OnClick() { Sound::PlayDefaultButton(); }

}  // namespace tarvex
