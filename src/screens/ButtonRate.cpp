/*
 * A tap runs the base button's handling, then hands over to CUtils::RateGame.
 */
#include "screens/ButtonRate.h"

#include "screens/CUtils.h"

namespace tarvex {

ButtonRate::ButtonRate(std::string name, std::string picture)
    : MyButton(std::move(name), std::move(picture)) {}

void ButtonRate::OnClick() {
  MyButton::OnClick();
  CUtils::RateGame();
}

}  // namespace tarvex
