/*
 * Counts levels passed and ads shown per mode since the last milestone, and decides from them
 * whether the next milestone counts as earned. Initialize loads the record and hooks up its
 * saving; AddPassed and AddAds then raise the counts, CheckEvent compares them with GetNeedCount,
 * and LogComplete starts a new count. The state belongs to the current GameContext.
 */
#include "services/analytics/AdjustStrategy.h"

#include "engine/base/GameContext.h"
#include "persistence/DataManager.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

struct State {
  AdjustInfo info;
  bool isInitialized = false;
  engine::Subscription save;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

void Save() { DataManager::SaveAdjustInfo(S().info); }

}  // namespace

void AdjustStrategy::Initialize() {
  State& s = S();
  // A second load would overwrite counts not yet saved.
  if (s.isInitialized) return;
  s.info = DataManager::LoadAdjustInfo<AdjustInfo>().value_or(AdjustInfo{});
  s.save = InvokeController::Instance().SubscribeSave(Save);
  s.isInitialized = true;
}

bool AdjustStrategy::IsInitialized() { return S().isInitialized; }

void AdjustStrategy::AddPassed(Mode mode, int level) {
  State& s = S();
  AdjustModeProgress& progress = s.info.modeProgress[mode];
  // Only levels beyond the last milestone count: with 59 recorded, replaying level 59 adds nothing
  // and level 60 adds one.
  if (s.info.levelPassProgress < level) ++progress.passedCount;
}

void AdjustStrategy::AddAds(Mode mode, int level) {
  State& s = S();
  AdjustModeProgress& progress = s.info.modeProgress[mode];
  if (s.info.levelPassProgress < level) ++progress.adsCount;
}

std::pair<int, int> AdjustStrategy::GetNeedCount(int level) {
  switch (level) {
    case 59:
      return {20, 5};
    case 149:
      return {50, 10};
    case 249:
      return {60, 10};
    case 499:
    case 749:
      return {150, 30};
    default:
      // Milestones 14 and 29 take this default.
      return {10, 2};
  }
}

bool AdjustStrategy::IsLogComplete(int level) {
  return S().isInitialized && S().info.levelPassProgress >= level;
}

// For level 59, 25 passes and 3 ads miss the needed 5 ads and give "adsnotenough". On success the
// message is left empty.
bool AdjustStrategy::CheckEvent(Mode mode, int level, std::string& message) {
  State& s = S();
  if (!s.isInitialized) {
    message = "Uninitialized";
    return false;
  }
  const AdjustModeProgress& progress = s.info.modeProgress[mode];
  const auto [levels, ads] = GetNeedCount(level);
  const bool fewLevels = progress.passedCount < levels;
  const bool fewAds = progress.adsCount < ads;
  message.clear();
  if (fewLevels && fewAds) {
    message = "bothnotenough";
  } else if (fewLevels) {
    message = "levelsnotenough";
  } else if (fewAds) {
    message = "adsnotenough";
  } else {
    return true;
  }
  return false;
}

void AdjustStrategy::LogComplete(int level) {
  State& s = S();
  s.info.levelPassProgress = level;
  // Drops the counts of all modes, not just the one that reached the milestone.
  s.info.modeProgress.clear();
}

const AdjustInfo& AdjustStrategy::Info() { return S().info; }

}  // namespace tarvex::Corvane::Strategy
