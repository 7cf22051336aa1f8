/*
 * Sizes the shop button and builds its badge on creation, and on a tap asks the dialog controller,
 * when there is one, for the shop dialog in place of the current one.
 */
#include "screens/ButtonShop.h"

#include "engine/ui/Image.h"
#include "localization/LocalizationText.h"
#include "screens/DialogController.h"
#include "screens/FlowStyle.h"

namespace tarvex {

ButtonShop::ButtonShop(std::string name) : MyButton(std::move(name), "Art/Shop/shop.svg") {}

void ButtonShop::OnCreate() {
  MyButton::OnCreate();
  SetSize({130, 130});
  imageNew_ = Create<engine::Image>("imageNew", "Art/Shop/badge.svg");
  imageNew_->SetSize({96, 56});
  imageNew_->SetLocalPosition({52, 52});
  // The badge overlaps the button's corner, so it must not catch presses itself.
  imageNew_->SetRaycastTarget(false);
  LocalizationText::Bind(
      *FlowStyle::AddText(*imageNew_, "Label", "", 30, FlowStyle::kCream, {80, 40}), "NEW");
}

void ButtonShop::OnClick() {
  MyButton::OnClick();
  if (DialogController* dialogs = DialogController::instance())
    dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
}

}  // namespace tarvex
