#pragma once
// One world of the current mode in the world list: its name, and either its progress or a lock.
#include <string>

#include "engine/ui/Button.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class WorldItem : public engine::Button {
 public:
  static constexpr engine::Vec2 kSize{900, 220};
  static constexpr const char* kUnlockedColor = "#301302";
  static constexpr const char* kLockedColor = "#998573";
  static constexpr const char* kHighlight = "<color=#e30707>{0}</color>";

  WorldItem();

  // The progress text for `passed` of `total` levels; an unfinished count is highlighted.
  static std::string ProgressText(int passed, int total);

  void UpdateUI();
  void OnClick();

  int world() const { return world_; }
  bool isUnlocked() const { return isUnlocked_; }
  engine::Image* lockedImage() const { return lockedImage_; }
  engine::Text* worldName() const { return worldName_; }
  engine::Text* progress() const { return progress_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Image* lockedImage_ = nullptr;
  engine::Text* worldName_ = nullptr;
  engine::Text* progress_ = nullptr;
  int world_ = 0;
  bool isUnlocked_ = false;
  engine::Subscription click_;
};

}  // namespace tarvex
