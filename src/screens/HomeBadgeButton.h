#pragma once
// A round button of the home screen with a turning glow behind it and a badge on its corner,
// shown only once enough of the game is open. Subclasses say what it looks like now.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Button;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class BadgeNumber;

class HomeBadgeButton : public engine::Node {
 public:
  static constexpr float kGlowTurn = 15;  // seconds per turn

  virtual void UpdateUI() = 0;
  virtual void UpdateVisible() = 0;

  engine::Button* button() const { return button_; }
  engine::Image* imageLight() const { return imageLight_; }
  BadgeNumber* badgeNumber() const { return badgeNumber_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 protected:
  // `sprites`: the button's picture when nothing waits, then when something does.
  HomeBadgeButton(std::string name, const std::array<const char*, 2>& sprites)
      : engine::Node(std::move(name)), sprites_(sprites) {}

  // What lies on the button under the badge; called once the button exists.
  virtual void AddContent() {}
  virtual void OnClick() = 0;
  // Keeps a subscription for the button's life.
  void Keep(engine::Subscription subscription);
  const char* Sprite(bool waiting) const { return sprites_[waiting ? 1 : 0]; }

 private:
  std::array<const char*, 2> sprites_;
  engine::Button* button_ = nullptr;
  engine::Image* imageLight_ = nullptr;
  BadgeNumber* badgeNumber_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
