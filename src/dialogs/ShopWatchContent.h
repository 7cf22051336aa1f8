#pragma once
// Shown when the player lacks the gems for a skin: says so, tells the ways to earn gems, offers
// the gem page and, while a video is ready, gems for watching one.
#include <functional>
#include <string>
#include "engine/base/LocalizationKey.h"

#include "dialogs/ShopDialogContent.h"

namespace tarvex {

class BreathVideoButton;

class ShopWatchContent : public ShopDialogContent {
 public:
  static constexpr float kLightTurnSeconds = 15;
  static constexpr const char* kWay1Color = "#bf6900";
  static constexpr const char* kWay2Color = "#27a611";
  static constexpr const char* kOldColor = "#296D04";
  // The two ways to earn gems, also told on the gem page.
  static constexpr const char* kWay1 =
      engine::LocalizationKey("Collect the gifts of the daily challenge calendar");
  static constexpr const char* kWay2 =
      engine::LocalizationKey("Pass every level of a challenge run");
  static constexpr float kButtonGap = 200;

  ShopWatchContent();

  void SetOnClickBuy(std::function<void()> action) { onClickBuy_ = std::move(action); }
  void SetOnClickWatch(std::function<void()> action) { onClickWatch_ = std::move(action); }

  engine::Button* buttonBuy() const { return buttonBuy_; }
  BreathVideoButton* buttonWatch() const { return buttonWatch_; }
  engine::Text* textMessage() const { return textMessage_; }
  engine::Image* imageLight() const { return imageLight_; }
  // The message: the shortage, then the two ways to earn gems in their colours.
  static std::string Message();
  // Puts Message() into the message text, in the language in use.
  void ShowMessage();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Node* buttonLayout_ = nullptr;
  engine::Button* buttonBuy_ = nullptr;
  BreathVideoButton* buttonWatch_ = nullptr;
  engine::Image* imageLight_ = nullptr;
  engine::Text* textMessage_ = nullptr;
  engine::TweenPtr sequence_;
  std::function<void()> onClickBuy_;
  std::function<void()> onClickWatch_;
  engine::Subscription language_;
  engine::Subscription buy_;
  engine::Subscription watch_;
};

}  // namespace tarvex
