/*
 * Leaves the meaning of each answer to its owner, through one optional callback per button that is
 * looked up at the moment of the click.
 */
#pragma once
// A question with Yes and No buttons.
#include <functional>
#include <string>

#include "screens/Dialog.h"

namespace tarvex {

class YesNoDialog : public Dialog {
 public:
  YesNoDialog();

  std::function<void()> onYesClick;
  std::function<void()> onNoClick;
  engine::Text* message() const { return message_; }
  engine::Button* yesButton() const { return yes_; }
  engine::Button* noButton() const { return no_; }

  void OnYesClick();
  void OnNoClick();
  void OnCreate() override;

 private:
  // These pointers are null until OnCreate has run.
  engine::Text* message_ = nullptr;
  engine::Button* yes_ = nullptr;
  engine::Button* no_ = nullptr;
  engine::Subscription yesClick_;
  engine::Subscription noClick_;
};

}  // namespace tarvex
