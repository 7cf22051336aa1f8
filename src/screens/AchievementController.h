#pragma once
// The achievements screen: one row per achievement, opened (and after every claim scrolled) to
// the claimable row nearest to where the player is looking.
#include <vector>

#include "engine/runtime/Tween.h"
#include "screens/BaseController.h"

namespace tarvex::engine {
class ScrollView;
}

namespace tarvex {

class AchievementItem;

class AchievementController : public BaseController {
 public:
  static constexpr const char* kSceneName = "Achievement";
  static constexpr float kPitch = 250;
  static constexpr float kScrollTime = 0.25f;

  AchievementController();
  ~AchievementController() override;

  static AchievementController* Instance();

  // The claimable row nearest to `index` (the lower one on a tie); -1 when none is claimable.
  static int NearestClaimable(const std::vector<bool>& claimable, int index);
  // Brings the claimable row nearest to `index` into the middle of the list where it can.
  void UpdateScroll(int index, bool anim);

  const std::vector<AchievementItem*>& achievementItems() const { return achievementItems_; }
  engine::ScrollView* scrollRect() const { return scrollRect_; }

  void OnCreate() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  std::vector<AchievementItem*> achievementItems_;
  engine::ScrollView* scrollRect_ = nullptr;
  engine::TweenPtr scroll_;
  bool scrolled_ = false;
  engine::Subscription back_;
};

}  // namespace tarvex
