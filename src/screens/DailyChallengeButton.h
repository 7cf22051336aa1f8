#pragma once
// The home screen's calendar: today's date, a badge that says whether today's puzzle waits or is
// done, a glow while a month gift waits, and a wiggle every few seconds until today has three
// stars. Shown once the daily challenge is open to the player; a tap opens the calendar.
#include <array>

#include "engine/runtime/Tween.h"
#include "screens/HomeBadgeButton.h"

namespace tarvex::engine {
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class DailyChallengeButton : public HomeBadgeButton {
 public:
  static constexpr float kWiggleWait = 6;
  static constexpr float kWiggleStep = 0.05f;
  static constexpr std::array<float, 8> kWiggle{10, 0, -10, 0, 10, 0, -10, 0};

  DailyChallengeButton()
      : HomeBadgeButton("DailyChallengeButton",
                        {"Art/Daily/calendar_button.svg", "Art/Daily/calendar_button_gift.svg"}) {}

  void UpdateUI() override;
  void UpdateVisible() override;

  engine::Text* text() const { return text_; }
  bool IsWiggling() const { return sequence_ != nullptr; }

  void OnStart() override;

 protected:
  void AddContent() override;
  void OnClick() override;

 private:
  void StartWiggle();
  void StopWiggle();

  engine::Text* text_ = nullptr;
  engine::TweenPtr sequence_;
};

}  // namespace tarvex
