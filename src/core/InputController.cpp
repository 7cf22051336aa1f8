/*
 * Collects key presses from the app's events and answers whether a key went down in the current
 * frame. Subscriptions last from OnCreate to OnDestroy, and the gate is applied on reading, not on
 * recording.
 */
#include "core/InputController.h"

#include <algorithm>

#include "engine/runtime/App.h"

namespace tarvex {

namespace {
InputController*& Current() {
  static InputController* current = nullptr;
  return current;
}

int Frame() {
  engine::App* app = engine::App::Instance();
  return app ? app->FrameCount() : 0;
}
}  // namespace

InputController::InputController() : engine::Node("InputController") {}

InputController::~InputController() {
  if (Current() == this) Current() = nullptr;
}

InputController* InputController::Instance() { return Current(); }

void InputController::OnCreate() {
  Current() = this;
  if (engine::App* app = engine::App::Instance()) {
    backKey_ = app->onBackKey.Subscribe([this] { Press(BackKey); });
    keys_ = app->onKey.Subscribe([this](const engine::KeyEvent& e) { Press(e.key); });
  }
}

void InputController::OnDestroy() {
  backKey_.Reset();
  keys_.Reset();
  if (Current() == this) Current() = nullptr;
}

void InputController::Press(int key) {
  int frame = Frame();
  // The first press of a new frame drops the older ones, so no per-frame cleanup is needed.
  if (frame != pressedFrame_) {
    pressed_.clear();
    pressedFrame_ = frame;
  }
  pressed_.push_back(key);
}

bool InputController::GetKeyDown(int key) const {
  // The list may still hold an earlier frame's keys, hence the frame check.
  if (!inputEnable_ || pressedFrame_ != Frame()) return false;
  return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end();
}

}  // namespace tarvex
