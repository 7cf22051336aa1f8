/*
 * A TButton that takes its first state from the stored music setting and hands each clicked change
 * to the live Music node.
 */
#include "screens/ToggleMusic.h"

#include "screens/Music.h"

namespace tarvex {

ToggleMusic::ToggleMusic(std::string name)
    : TButton(std::move(name), "Art/Dialogs/music_on.svg", "Art/Dialogs/music_off.svg") {}

void ToggleMusic::OnStart() {
  TButton::OnStart();
  SetIsOn(Music::IsEnabled());
}

void ToggleMusic::OnClick() {
  // Flips the state first, so IsOn() below already gives the new value.
  TButton::OnClick();
  if (Music* music = Music::Instance()) music->SetEnabled(IsOn(), true);
}

}  // namespace tarvex
