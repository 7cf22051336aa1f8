#pragma once
// The input gate of a scene: key presses (the device back key above all) are read through it,
// and screens that must hold the game still for a while switch it off. Tiles do not consult it.
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class InputController : public engine::Node {
 public:
  // The device back key (Escape on the desktop), as its key code.
  static constexpr int BackKey = 27;

  InputController();
  ~InputController() override;

  // The scene's gate; null when the scene has none.
  static InputController* Instance();

  bool InputEnable() const { return inputEnable_; }
  void SetInputEnable(bool enable) { inputEnable_ = enable; }
  // A press of `key` in this frame, while input is enabled.
  bool GetKeyDown(int key) const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Press(int key);

  bool inputEnable_ = true;
  std::vector<int> pressed_;  // keys pressed in frame `pressedFrame_`
  int pressedFrame_ = -1;
  engine::Subscription backKey_;
  engine::Subscription keys_;
};

}  // namespace tarvex
