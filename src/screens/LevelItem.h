#pragma once
// One level of the level grid: passed (with its stars), the one to play next, or locked.
#include <array>

#include "engine/ui/Button.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class LevelItem : public engine::Button {
 public:
  static constexpr float kEdge = 180;
  static constexpr const char* passed = "Art/Screens/level_passed.svg";
  static constexpr const char* current = "Art/Screens/level_current.svg";
  static constexpr const char* locked = "Art/Screens/level_locked.svg";

  LevelItem();

  void UpdateUI();
  void OnClick();

  int level() const { return level_; }
  engine::Text* levelName() const { return levelName_; }
  engine::Node* starsBack() const { return starsBack_; }
  engine::Node* stars() const { return stars_; }
  engine::Image* star(int i) const { return star_[static_cast<std::size_t>(i)]; }

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Text* levelName_ = nullptr;
  engine::Node* starsBack_ = nullptr;
  engine::Node* stars_ = nullptr;
  std::array<engine::Image*, 3> star_{};
  int level_ = 0;
  engine::Subscription click_;
};

}  // namespace tarvex
