/*
 * A TButton that starts from the stored sound setting and passes each clicked change to the live
 * Sound node.
 */
#include "screens/ToggleSound.h"

#include "screens/Sound.h"

namespace tarvex {

ToggleSound::ToggleSound(std::string name)
    : TButton(std::move(name), "Art/Dialogs/sound_on.svg", "Art/Dialogs/sound_off.svg") {}

void ToggleSound::OnStart() {
  TButton::OnStart();
  SetIsOn(Sound::IsEnabled());
}

void ToggleSound::OnClick() {
  // The base click does the flip, so it has to come before IsOn() is read.
  TButton::OnClick();
  if (Sound* sound = Sound::Instance()) sound->SetEnabled(IsOn());
}

}  // namespace tarvex
