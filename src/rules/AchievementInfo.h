#pragma once
// The stored achievement targets ("achievement_info"): the current rung of each achievement, by
// type name. A type without an entry is still at the first rung of its ladder.
#include <map>

#include "core/level/DataSerialize.h"

namespace tarvex::Corvane::Strategy {

enum class AchievementType {
  LaunchDay = 0,
  HintUse = 1,
  GemInVideo = 2,
  StarCollectClassic = 3,
  StarCollectStar = 4,
  StarCollectRotation = 5,
  StarCollectMoving = 6,
};

struct AchievementTargetInfo {
  int target = 0;  // the progress to reach
  int reward = 0;  // gems or hint items paid on the claim

  bool operator==(const AchievementTargetInfo&) const = default;
};

struct AchievementInfo {
  std::map<AchievementType, AchievementTargetInfo> infoMap;

  bool operator==(const AchievementInfo&) const = default;
};

TARVEX_JSON_ENUM(AchievementType, {AchievementType::LaunchDay, "LaunchDay"},
                 {AchievementType::HintUse, "HintUse"},
                 {AchievementType::GemInVideo, "GemInVideo"},
                 {AchievementType::StarCollectClassic, "StarCollectClassic"},
                 {AchievementType::StarCollectStar, "StarCollectStar"},
                 {AchievementType::StarCollectRotation, "StarCollectRotation"},
                 {AchievementType::StarCollectMoving, "StarCollectMoving"})
TARVEX_JSON_RECORD(AchievementTargetInfo, target, reward)
TARVEX_JSON_RECORD(AchievementInfo, infoMap)

}  // namespace tarvex::Corvane::Strategy
