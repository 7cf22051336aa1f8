/*
 * Declares a dialog whose message and button pointers stay null until OnCreate has run.
 */
#pragma once
// A message with one OK button.
#include <functional>
#include <string>

#include "screens/Dialog.h"

namespace tarvex {

class OkDialog : public Dialog {
 public:
  OkDialog();

  // May stay empty; it is called before the dialog closes.
  std::function<void()> onOkClick;
  engine::Text* message() const { return message_; }
  engine::Button* okButton() const { return ok_; }

  void OnOkClick();
  void OnCreate() override;

 private:
  engine::Text* message_ = nullptr;
  engine::Button* ok_ = nullptr;
  engine::Subscription click_;
};

}  // namespace tarvex
