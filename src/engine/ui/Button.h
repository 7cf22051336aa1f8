#pragma once
// A clickable picture. While held it shrinks to 95 % as press feedback; a click fires onClick
// once, and never while the button (or a group above it) is not interactable.
#include <string>

#include "engine/base/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvex::engine {

class Button : public Image {
 public:
  static constexpr float kPressedScale = 0.95f;

  explicit Button(std::string name = "Button", std::string picture = {});

  Event<> onClick;

  // The child text named "Label", filling the button; created on first use.
  Text* Label();
  Text* SetLabel(std::string text);

  bool IsHeld() const { return held_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  bool HandlesClick() const override { return true; }
  void OnUpdate(float dt) override;

 private:
  void Release();

  bool held_ = false;
  Vec2 restScale_{1, 1};
  NodeRef<Text> label_;
};

}  // namespace tarvex::engine
