#pragma once
// The worlds of the current mode as a list that slides in entry by entry and opens scrolled to
// the current world.
#include <vector>

#include "screens/BaseController.h"

namespace tarvex::engine {
class ScrollView;
}

namespace tarvex {

class WorldItem;

class WorldController : public BaseController {
 public:
  static constexpr const char* kSceneName = "World";
  static constexpr float kEntryDelay = 0.1f;
  static constexpr float kEntrySlide = 0.25f;
  static constexpr float kEntryGap = 0.05f;
  static constexpr float kPitch = 250;

  static WorldController* instance;

  WorldController();
  ~WorldController() override;

  void UpdateUI();
  // Brings entry `index` (clamped to the list) to the middle of the viewport where the list
  // allows it.
  static void ScrollTo(engine::ScrollView& view, int index, int count, float pitch);

  const std::vector<WorldItem*>& items() const { return items_; }
  engine::ScrollView* scrollRect() const { return scrollRect_; }

  void OnBannerChanged(bool visible) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  std::vector<WorldItem*> items_;
  engine::ScrollView* scrollRect_ = nullptr;
  bool scrolled_ = false;
  engine::Subscription back_;
};

}  // namespace tarvex
