#pragma once
// The home screen's way to the achievements: a trophy that lights up and counts the rewards
// waiting on its badge. Shown once any level has been unlocked.
#include "screens/HomeBadgeButton.h"

namespace tarvex {

class AchievementButton : public HomeBadgeButton {
 public:
  static constexpr int kAchievementScene = 5;

  AchievementButton()
      : HomeBadgeButton("AchievementButton",
                        {"Art/Achievement/button.svg", "Art/Achievement/button_ready.svg"}) {}

  void UpdateUI() override;
  void UpdateVisible() override;

  void OnStart() override;

 protected:
  void OnClick() override;
};

}  // namespace tarvex
