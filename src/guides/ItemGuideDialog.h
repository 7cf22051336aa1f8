#pragma once
// The first tap on a hint item explains it: a looping demonstration on a miniature board, and a
// button that appears after one pass. Closing the dialog (button or back key) uses the item.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex::engine {
class Button;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class ItemPreview;

class ItemGuideDialog : public Dialog {
 public:
  static constexpr float kButtonPopTime = 0.4f;
  // The light bulb (the guide hint) when true, the magnifying glass (the path hint) when false;
  // set by whoever opens the dialog.
  static bool isGuide;

  ItemGuideDialog();

  void Close() override;
  void ShowButton();

  ItemPreview* itemPreview() const { return itemPreview_; }
  engine::Text* textMessage() const { return textMessage_; }
  engine::Button* imageButtonContent() const { return imageButtonContent_; }
  bool isButtonShow() const { return isButtonShow_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  bool isGuide_ = false;
  ItemPreview* itemPreview_ = nullptr;
  engine::Text* textMessage_ = nullptr;
  engine::Button* imageButtonContent_ = nullptr;
  bool isButtonShow_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
