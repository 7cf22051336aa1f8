/*
 * A tap runs the base button's handling, then loads the screen set in gotoIndex.
 */
#include "screens/ButtonPlay.h"

#include "screens/CUtils.h"

namespace tarvex {

ButtonPlay::ButtonPlay(std::string name, std::string picture)
    : MyButton(std::move(name), std::move(picture)) {}

void ButtonPlay::OnClick() {
  MyButton::OnClick();
  CUtils::LoadScene(gotoIndex, useScreenFader);
}

}  // namespace tarvex
