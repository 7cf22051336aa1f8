#pragma once
// Achievements: counters of long-term play (launch days, hints used, gems from videos, stars per
// level mode), a ladder of targets for each, and the reward of the current rung. Ladders end in
// a fixed step that goes on for ever. Before Initialize every operation does nothing and every
// question gets a neutral answer.
#include <optional>
#include <utility>

#include "core/level/Level.h"
#include "engine/base/Event.h"
#include "rules/AchievementInfo.h"

namespace tarvex::Corvane::Strategy {

class AchievementStrategy {
 public:
  using AchievementType = Strategy::AchievementType;
  static constexpr int kTypeCount = 7;

  // Loads the record (a fresh one when absent or damaged) and registers its save. Once per
  // process.
  static void Initialize();
  static bool IsInitialized();

  // Each adds to its stored counter and raises OnAchievementProgressChanged.
  static void AddLaunchDay(int value);
  static void AddHintUse(int value);
  static void AddGemInVideo(int value);
  // Only the four level modes have a star achievement; other modes are ignored.
  static void AddStarCollect(Level::LevelMode mode, int value);

  static int GetChievementProgress(AchievementType type);
  // (progress, current rung); no rung for a value outside the enumeration.
  static std::pair<int, std::optional<AchievementTargetInfo>> GetAchievementItemInfo(
      AchievementType type);
  // How many achievements have reached their current target.
  static int CheckChievementComplete();
  static bool IsShowAchievementButton();

  // Pays the current rung's reward, whatever the progress (the screen only offers reached ones).
  static void RewardAchievement(AchievementType type);
  // Moves to the next rung: one rung per call, whatever the progress. Written at once, so a
  // paid rung is never offered again after a crash.
  static void UpdateAchievementTargetInfo(AchievementType type);

  static engine::Event<>& OnAchievementProgressChanged();
};

}  // namespace tarvex::Corvane::Strategy
