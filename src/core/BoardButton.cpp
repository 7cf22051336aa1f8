/*
 * Turns pointer events on a control into press, release and click events, and draws it faded while
 * it or a parent is not interactable and slightly shrunk while a press is held.
 */
#include "core/BoardButton.h"

#include <utility>

namespace tarvex {

namespace {
// A control that cannot be used is drawn faded.
constexpr float kDisabledAlpha = 0.45f;
constexpr float kPressedScale = 0.95f;
}  // namespace

BoardButton::BoardButton(std::string name, std::string sprite, float edge)
    : engine::Image(std::move(name), std::move(sprite)) {
  SetSize({edge, edge});
}

void BoardButton::Click() {
  if (Usable()) onClick.Invoke();
}

void BoardButton::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  float shown = InteractableInHierarchy() ? alpha : alpha * kDisabledAlpha;
  engine::Image::Draw(
      g,
      world * engine::Affine::Scale({held_ ? kPressedScale : 1.0f, held_ ? kPressedScale : 1.0f}),
      shown);
}

void BoardButton::OnPointerDown(const engine::PointerEvent&) {
  if (!Usable()) return;
  held_ = true;
  onPress.Invoke();
}

void BoardButton::OnPointerUp(const engine::PointerEvent&) {
  // A press that Usable() refused never set held_, so its release fires nothing and onRelease
  // needs an accepted press before it.
  if (!held_) return;
  held_ = false;
  onRelease.Invoke();
}

void BoardButton::OnPointerClick(const engine::PointerEvent&) { Click(); }

}  // namespace tarvex
