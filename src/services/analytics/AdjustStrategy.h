#pragma once
// Whether an attribution milestone is backed by real play: enough levels passed and ads seen in
// the mode since the previous milestone. The record is kept in memory and written when the
// application pauses or quits.
#include <string>
#include <utility>

#include "core/level/Level.h"
#include "services/analytics/AdjustInfo.h"

namespace tarvex::Corvane::Strategy {

class AdjustStrategy {
 public:
  using Mode = Level::LevelMode;

  static void Initialize();
  static bool IsInitialized();
  static void AddPassed(Mode mode, int level);
  static void AddAds(Mode mode, int level);
  // (levels, ads) needed before the milestone of `level`.
  static std::pair<int, int> GetNeedCount(int level);
  static bool IsLogComplete(int level);
  static bool CheckEvent(Mode mode, int level, std::string& message);
  static void LogComplete(int level);

  static const AdjustInfo& Info();
};

}  // namespace tarvex::Corvane::Strategy
