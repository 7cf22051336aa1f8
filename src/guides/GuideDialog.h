#pragma once
// "How To Play": one picture and one sentence for the mode about to be played, after which the
// tip panels and the hand take over; in the daily puzzle, the page that explains its move limit.
#include <array>
#include <string>
#include <vector>
#include "engine/base/LocalizationKey.h"

#include "guides/Guide.h"
#include "screens/Dialog.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class GuideDialog : public Dialog {
 public:
  static constexpr const char* titleText = engine::LocalizationKey("How To Play");
  static const std::array<const char*, 4> contents;
  static const std::array<const char*, 1> view2MessageKeys;
  static const std::array<const char*, 4> sprites;

  GuideDialog();

  void GenerateUI();
  void ShowGuideType(int index);
  void OnDialogClosed(Dialog* dialog);

  Guide::Type currentGuideType() const { return currentGuideType_; }
  engine::Node* content1() const { return content1_; }
  engine::Node* content2() const { return content2_; }
  engine::Node* tip1() const { return tip1_; }
  engine::Text* content() const { return content_; }
  engine::Image* imageTip() const { return imageTip_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  bool InDaily() const;

  Guide::Type currentGuideType_ = Guide::Type::ClassicTip;
  engine::Node* content1_ = nullptr;
  engine::Node* content2_ = nullptr;
  engine::Node* tip1_ = nullptr;
  engine::Text* content_ = nullptr;
  engine::Text* view2Message_ = nullptr;
  engine::Image* imageTip_ = nullptr;
  engine::Button* buttonClose_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
