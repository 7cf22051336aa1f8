#pragma once
// The base of the shop's sub-dialogs: a card that slides in from the left and out to the right
// over the pages, with a close button.
#include <functional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/LocalizationKey.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Button;
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class ShopDialogContent : public engine::Node {
 public:
  static constexpr float kSlide = 720;
  static constexpr engine::Vec2 kCardSize{900, 1100};

  explicit ShopDialogContent(std::string name);

  void Show(float duration);
  void Hide(float duration);
  void SetOnClickClose(std::function<void()> action) { onClickClose_ = std::move(action); }

  engine::Image* card() const { return card_; }
  engine::Button* buttonClose() const { return buttonClose_; }
  bool IsShown() const { return shown_; }

  void OnCreate() override;

 protected:
  virtual void OnShowComplete() {}
  virtual void OnHideComplete() {}
  // A labelled button on the card, `at` from its centre.
  engine::Button* AddCardButton(const std::string& name, const std::string& key,
                                const std::string& picture, engine::Vec2 at);
  engine::Text* AddCardText(const std::string& name, float size, engine::Vec2 at, engine::Vec2 box);

 private:
  engine::Image* card_ = nullptr;
  engine::Button* buttonClose_ = nullptr;
  std::function<void()> onClickClose_;
  engine::Subscription close_;
  engine::TweenPtr slide_;
  bool shown_ = false;
};

}  // namespace tarvex
