#pragma once
// The home screen's way to the achievements: a trophy that lights up and counts the rewards
// waiting on its badge. Shown once any level has been unlocked.
#include <array>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Button;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class BadgeNumber;

class AchievementButton : public engine::Node {
 public:
  static constexpr float kGlowTurn = 15;
  static constexpr int kAchievementScene = 5;

  AchievementButton() : engine::Node("AchievementButton") {}

  void UpdateUI();
  void UpdateVisible();

  engine::Button* button() const { return button_; }
  engine::Image* imageLight() const { return imageLight_; }
  BadgeNumber* badgeNumber() const { return badgeNumber_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static constexpr std::array<const char*, 2> sprites{"Art/Achievement/button.svg",
                                                      "Art/Achievement/button_ready.svg"};
  engine::Button* button_ = nullptr;
  engine::Image* imageLight_ = nullptr;
  BadgeNumber* badgeNumber_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
