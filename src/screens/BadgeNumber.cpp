/*
 * Shows a badge as an exclamation mark, a number or a bare picture. Each of the three setters sets
 * the picture and both visibility flags, so once OnCreate has built the texts they can be called
 * in any order.
 */
#include "screens/BadgeNumber.h"

#include <fmt/format.h>

#include "screens/FlowStyle.h"

namespace tarvex {

void BadgeNumber::OnCreate() {
  SetSize({64, 64});
  SetPicture(sprites[0]);
  textNumber_ = FlowStyle::AddText(*this, "TextNumber", "", 34, engine::Color::White(), {56, 44});
  imageMark_ = FlowStyle::AddText(*this, "ImageMark", "!", 44, engine::Color::White(), {56, 50});
  SetMark();
}

void BadgeNumber::SetMark() {
  SetPicture(sprites[0]);
  imageMark_->SetActive(true);
  textNumber_->SetActive(false);
}

void BadgeNumber::SetNumber(int number) {
  SetPicture(sprites[0]);
  // The capped text is fixed and has to change together with kMaxShown.
  textNumber_->SetString(number <= kMaxShown ? fmt::format("{0}", number) : "99+");
  textNumber_->SetActive(true);
  imageMark_->SetActive(false);
}

void BadgeNumber::SetComplete() {
  SetPicture(sprites[1]);
  imageMark_->SetActive(false);
  textNumber_->SetActive(false);
}

}  // namespace tarvex
