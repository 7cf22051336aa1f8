#include "engine/ui/Button.h"

namespace tarvex::engine {

Button::Button(std::string name, std::string picture)
    : Image(std::move(name), std::move(picture)) {}

Text* Button::Label() {
  if (Text* label = label_.Get()) return label;
  auto* label = Create<Text>("Label");
  label->SetStretch();
  // The label is part of the button: presses on it reach the button through the parent chain.
  label->SetRaycastTarget(false);
  label_ = label;
  return label;
}

Text* Button::SetLabel(std::string text) {
  Text* label = Label();
  label->SetString(std::move(text));
  return label;
}

void Button::OnPointerDown(const PointerEvent& e) {
  if (InteractableInHierarchy() && !held_) {
    held_ = true;
    restScale_ = LocalScale();
    SetLocalScale(restScale_ * kPressedScale);
  }
  Image::OnPointerDown(e);
}

void Button::OnPointerUp(const PointerEvent& e) {
  Release();
  Image::OnPointerUp(e);
}

void Button::OnPointerClick(const PointerEvent& /*e*/) {
  // The click stops here: an enclosing button must not fire as well.
  if (InteractableInHierarchy() && ActiveInHierarchy() && !IsDestroyed()) onClick.Invoke();
}

void Button::OnUpdate(float /*dt*/) {
  // Made non-interactable while held: let go so it does not stay shrunk.
  if (held_ && !InteractableInHierarchy()) Release();
}

void Button::Release() {
  if (!held_) return;
  held_ = false;
  SetLocalScale(restScale_);
}

}  // namespace tarvex::engine
