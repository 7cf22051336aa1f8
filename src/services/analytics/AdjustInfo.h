#pragma once
// The stored attribution record ("adjust_info"): the level index of the last milestone handled
// and, per mode, the levels passed and ads shown since then.
#include <map>

#include "core/level/DataSerialize.h"
#include "core/level/Level.h"

namespace tarvex::Corvane::Strategy {

struct AdjustModeProgress {
  int passedCount = 0;
  int adsCount = 0;

  bool operator==(const AdjustModeProgress&) const = default;
};

struct AdjustInfo {
  int levelPassProgress = 0;
  std::map<Level::LevelMode, AdjustModeProgress> modeProgress;

  bool operator==(const AdjustInfo&) const = default;
};

TARVEX_JSON_RECORD(AdjustModeProgress, passedCount, adsCount)
TARVEX_JSON_RECORD(AdjustInfo, levelPassProgress, modeProgress)

}  // namespace tarvex::Corvane::Strategy
