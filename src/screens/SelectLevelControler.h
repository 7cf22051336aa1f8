#pragma once
// The levels of the current world as a grid of level buttons, opened scrolled to the level to
// play next.
#include <vector>

#include "screens/BaseController.h"

namespace tarvex::engine {
class ScrollView;
}

namespace tarvex {

class LevelItem;

class SelectLevelControler : public BaseController {
 public:
  static constexpr const char* kSceneName = "SelectLevel";
  static constexpr int kColumns = 4;
  static constexpr float kPitch = 220;

  SelectLevelControler();

  const std::vector<LevelItem*>& items() const { return items_; }
  engine::ScrollView* scrollRect() const { return scrollRect_; }

  void OnBannerChanged(bool visible) override;
  void OnCreate() override;
  void OnUpdate(float dt) override;

 private:
  std::vector<LevelItem*> items_;
  engine::ScrollView* scrollRect_ = nullptr;
  bool scrolled_ = false;
  engine::Subscription back_;
};

}  // namespace tarvex
