#pragma once
// A video button that breathes while it is shown: its content swells to 1.05 and its glow
// lights up, and back, for ever; hidden, both settle back in a quarter second.
#include "engine/base/Math.h"
#include "engine/runtime/Tween.h"
#include "screens/VideoButton.h"

namespace tarvex {

class BreathVideoButton : public VideoButton {
 public:
  static constexpr float kSettleSeconds = 0.25f;

  BreathVideoButton(std::string name, std::string picture);

  float duration = 0.75f;
  engine::Vec2 scaleRange{1, 1.05f};
  engine::Vec2 alphaRange{0, 1};
  // The glow faded in and out; the part that swells (the button itself when unset).
  void setLightGroup(engine::Node* node) { lightGroup_ = node; }
  void setButtonContent(engine::Node* node) { buttonContent_ = node; }
  engine::Node* lightGroup() const { return lightGroup_.Get(); }
  engine::Node* buttonContent() const;
  bool IsBreathing() const { return breath_ != nullptr; }

  void ShowHandler() override;
  void HideHandler() override;

 protected:
  void StartBreath();
  void StopBreath();

 private:
  engine::NodeRef<engine::Node> lightGroup_;
  engine::NodeRef<engine::Node> buttonContent_;
  engine::TweenPtr breath_;
};

}  // namespace tarvex
