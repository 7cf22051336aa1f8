#pragma once
// The home screen's calendar: today's date, a badge that says whether today's puzzle waits or is
// done, a glow while a month gift waits, and a wiggle every few seconds until today has three
// stars. Shown once the daily challenge is open to the player; a tap opens the calendar.
#include <array>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Button;
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class BadgeNumber;

class DailyChallengeButton : public engine::Node {
 public:
  static constexpr float kGlowTurn = 15;  // seconds per turn
  static constexpr float kWiggleWait = 6;
  static constexpr float kWiggleStep = 0.05f;
  static constexpr std::array<float, 8> kWiggle{10, 0, -10, 0, 10, 0, -10, 0};

  DailyChallengeButton() : engine::Node("DailyChallengeButton") {}

  void UpdateUI();
  void UpdateVisible();

  engine::Button* button() const { return button_; }
  engine::Text* text() const { return text_; }
  engine::Image* imageLight() const { return imageLight_; }
  BadgeNumber* badgeNumber() const { return badgeNumber_; }
  bool IsWiggling() const { return sequence_ != nullptr; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static constexpr std::array<const char*, 2> sprites{"Art/Daily/calendar_button.svg",
                                                      "Art/Daily/calendar_button_gift.svg"};
  void StartWiggle();
  void StopWiggle();

  engine::Button* button_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::Image* imageLight_ = nullptr;
  BadgeNumber* badgeNumber_ = nullptr;
  engine::TweenPtr sequence_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
