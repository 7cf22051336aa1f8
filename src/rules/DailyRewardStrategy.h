#pragma once
// The daily reward: once a player has unlocked more than four levels, and then on every new
// calendar day, the home screen offers a gift box of hint items or gems. The first offer is a
// fixed generous one; later ones are weighted draws. Before Initialize nothing is offered.
#include <array>

namespace tarvex::Corvane::Strategy {

class DailyRewardStrategy {
 public:
  enum class RewardType {
    HintItem1 = 0,
    HintItem2 = 1,
    HintItem3 = 2,
    Gem3 = 3,
    Gem5 = 4,
    Gem10 = 5
  };
  using RewardTypes = std::array<RewardType, 3>;

  static constexpr int kUnlockNeeded = 4;  // more unlocked levels than this earn the first offer

  // Follows the clock's date changes; makes the first offer pending once enough levels are
  // unlocked. Once per process.
  static void Initialize();
  static bool IsInitialized();
  // True once for each pending offer: asking consumes it.
  static bool IsShowDailyReward();
  // Three drawn types (the dialog uses the first); the first draw ever is fixed. Counts a draw.
  // All HintItem1 and nothing counted before Initialize.
  static void GetRewardTypes(RewardTypes& rewardTypes);
};

}  // namespace tarvex::Corvane::Strategy
