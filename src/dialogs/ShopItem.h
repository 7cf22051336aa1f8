#pragma once
// One skin's cell on the shop's ball page: the ball, an info line and one button that shows the
// price of a skin not owned or "Apply" for an owned one (and fades away for the skin in use).
#include <array>
#include <functional>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Button.h"

namespace tarvex::engine {
class Text;
}

namespace tarvex {

class ShopItem : public engine::Button {
 public:
  static constexpr float kFade = 0.25f;
  static constexpr engine::Vec2 kSize{320, 300};
  enum Content { TextLine = 0, GemPrice = 1 };
  enum Sprite { PriceStyle = 0, ApplyStyle = 1 };

  ShopItem();

  ShopItem& SetIndex(int index);
  ShopItem& SetTextInfo(const std::string& text);
  ShopItem& SetButtonSprite(int sprite);
  // Shows only content `content` on the button, with `text` in it.
  ShopItem& SetButtonContent(const std::string& text, int content);
  ShopItem& SetButtonShow(bool show);
  ShopItem& SetOnClick(std::function<void(int)> onClick);

  int index() const { return index_; }
  engine::Node* content() const { return content_; }
  engine::Button* button() const { return button_; }
  engine::Text* textInfo() const { return textInfo_; }
  engine::Node* buttonContent(int content) const { return buttonContents_[content]; }
  engine::Text* buttonText(int content) const { return buttonTexts_[content]; }

  void OnCreate() override;

 private:
  void Click();

  int index_ = 0;
  engine::Text* textInfo_ = nullptr;
  engine::Node* content_ = nullptr;
  engine::Button* button_ = nullptr;
  std::array<engine::Node*, 2> buttonContents_{};
  std::array<engine::Text*, 2> buttonTexts_{};
  std::array<std::string, 2> buttonSprites_{"Art/Dialogs/button_green.svg",
                                            "Art/Shop/button_apply.svg"};
  std::array<engine::Color, 2> buttonTextShadowColors_{engine::Color{31, 109, 42, 255},
                                                       engine::Color{21, 74, 143, 255}};
  std::function<void(int)> onClick_;
  engine::TweenPtr buttonFade_;
  std::array<engine::Subscription, 2> clicks_;
};

}  // namespace tarvex
