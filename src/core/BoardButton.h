#pragma once
// One control of the row under the board. A click fires onClick; the accelerate control also
// needs press and release, which fire onPress and onRelease.
#include <string>

#include "engine/base/Event.h"
#include "engine/ui/Image.h"

namespace tarvex {

class BoardButton : public engine::Image {
 public:
  BoardButton(std::string name, std::string sprite, float edge);

  engine::Event<> onClick;
  engine::Event<> onPress;
  engine::Event<> onRelease;

  // Whether a press is held on this control right now.
  bool Held() const { return held_; }

  // Fires the click as a tap on the control would, when it can be clicked.
  void Click();

  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerClick(const engine::PointerEvent& e) override;
  bool HandlesClick() const override { return true; }

 private:
  bool Usable() const { return ActiveInHierarchy() && InteractableInHierarchy(); }

  bool held_ = false;
};

}  // namespace tarvex
