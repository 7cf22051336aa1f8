/*
 * Keeps the picture in step with the on/off state: a click and SetIsOn both end in UpdateButtons,
 * which picks one of the two pictures.
 */
#include "screens/TButton.h"

namespace tarvex {

// The base is built before the members, so it receives `on` before that string is moved into on_.
TButton::TButton(std::string name, std::string on, std::string off, bool isOn)
    : MyButton(std::move(name), on), on_(std::move(on)), off_(std::move(off)), isOn_(isOn) {
  UpdateButtons();
}

void TButton::SetIsOn(bool isOn) {
  isOn_ = isOn;
  UpdateButtons();
}

void TButton::UpdateButtons() { SetPicture(isOn_ ? on_ : off_); }

void TButton::OnClick() {
  MyButton::OnClick();
  SetIsOn(!isOn_);
}

}  // namespace tarvex
