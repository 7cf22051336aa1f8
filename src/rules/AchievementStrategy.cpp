/*
 * Joins fixed target ladders to the stored play counters and keeps the current rung of each
 * achievement in a record held by the game context. Counter updates go straight to DataManager and
 * then raise the progress event; the rung moves only through UpdateAchievementTargetInfo.
 * Initialize must come first. To settle a reached achievement, call RewardAchievement and then
 * UpdateAchievementTargetInfo, because both act on whichever rung is current.
 */
#include "rules/AchievementStrategy.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/GameContext.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "rules/CurrencyController.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;
using Type = AchievementType;

enum class Payment { Gems, HintItems };

// One achievement's ladder, the rung after its last, its counter and what it pays in.
struct AchievementMap {
  std::vector<AchievementTargetInfo> targetList;
  // Computes a rung from the one before it, once targetList is used up.
  std::function<AchievementTargetInfo(const AchievementTargetInfo&)> targetUpdate;
  std::function<int()> progress;
  Payment reward;
};

// The reward stays fixed while the target grows: after {120, 2}, Step(60, 2) gives {180, 2}, then
// {240, 2}.
std::function<AchievementTargetInfo(const AchievementTargetInfo&)> Step(int step, int reward) {
  return [step, reward](const AchievementTargetInfo& last) {
    return AchievementTargetInfo{last.target + step, reward};
  };
}

// The four star achievements share this ladder and differ only in the counter read. The lambda
// captures mode by value because it outlives this call.
AchievementMap StarMap(Level::LevelMode mode) {
  return {{{15, 1}, {30, 1}, {60, 1}, {120, 2}},
          Step(60, 2),
          [mode] { return DataManager::LoadCollectStarCount(mode); },
          Payment::HintItems};
}

// Built on first use and constant afterwards, so pointers into it stay valid. Targets within a
// list must ascend, since the search for the next rung takes the first larger one.
const std::map<Type, AchievementMap>& Maps() {
  static const std::map<Type, AchievementMap> maps{
      {Type::LaunchDay,
       {{{1, 5}, {2, 10}, {5, 15}, {7, 20}, {10, 25}, {15, 30}, {20, 35}, {25, 40}, {30, 50}},
        Step(5, 50),
        [] { return DataManager::LoadTotalAppLaunchDay(); },
        Payment::Gems}},
      {Type::HintUse,
       {{{2, 5}, {5, 10}, {10, 15}, {25, 20}},
        Step(15, 20),
        [] { return DataManager::LoadTotalHintUseCount(); },
        Payment::Gems}},
      {Type::GemInVideo,
       {{{5, 1}, {10, 1}, {20, 1}, {50, 2}},
        Step(30, 2),
        [] { return DataManager::LoadTotalGemInVideoCount(); },
        Payment::HintItems}},
      {Type::StarCollectClassic, StarMap(Level::LevelMode::Classic)},
      {Type::StarCollectStar, StarMap(Level::LevelMode::Star)},
      {Type::StarCollectRotation, StarMap(Level::LevelMode::Rotation)},
      {Type::StarCollectMoving, StarMap(Level::LevelMode::Moving)},
  };
  return maps;
}

// Gives null for a value outside the enumeration, which callers check before use.
const AchievementMap* MapOf(Type type) {
  auto it = Maps().find(type);
  return it == Maps().end() ? nullptr : &it->second;
}

// Lives in the current GameContext, so the rungs, the flag and the listeners belong to that
// context.
struct State {
  AchievementInfo info;
  bool isInitialized = false;
  engine::Event<> onProgressChanged;
  engine::Subscription save;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

void Save() { DataManager::SaveAchievementInfo(S().info); }

// The current rung; a type seen for the first time is written at its first rung.
AchievementTargetInfo* CurrentTarget(Type type) {
  State& s = S();
  if (!s.isInitialized) return nullptr;
  // The pointer returned leads into the record itself, so writing through it changes the rung. It
  // survives later insertions because std::map does not move its elements.
  auto it = s.info.infoMap.find(type);
  if (it != s.info.infoMap.end()) return &it->second;
  const AchievementMap* map = MapOf(type);
  if (!map || map->targetList.empty()) return nullptr;
  // This fills the record in memory only; it reaches the preferences with the next Save.
  return &(s.info.infoMap[type] = map->targetList.front());
}

// The new total is stored before the event is raised, so a listener that asks for progress sees
// it.
void AddTo(void (*save)(int), int (*load)(), int value) {
  if (!S().isInitialized) return;
  save(load() + value);
  S().onProgressChanged.Invoke();
}

std::optional<Type> StarType(Level::LevelMode mode) {
  switch (mode) {
    case Level::LevelMode::Classic:
      return Type::StarCollectClassic;
    case Level::LevelMode::Star:
      return Type::StarCollectStar;
    case Level::LevelMode::Rotation:
      return Type::StarCollectRotation;
    case Level::LevelMode::Moving:
      return Type::StarCollectMoving;
    // Modes without a star achievement end here, and AddStarCollect then returns without storing
    // or raising anything.
    default:
      return std::nullopt;
  }
}

}  // namespace

void AchievementStrategy::Initialize() {
  State& s = S();
  // A repeated call returns here, which keeps the loaded rungs and avoids a second save
  // subscription.
  if (s.isInitialized) return;
  s.info = DataManager::LoadAchievementInfo<AchievementInfo>().value_or(AchievementInfo{});
  s.save = InvokeController::Instance().SubscribeSave(Save);
  s.isInitialized = true;
}

bool AchievementStrategy::IsInitialized() { return S().isInitialized; }

void AchievementStrategy::AddLaunchDay(int value) {
  AddTo(DataManager::SaveTotalAppLaunchDay, DataManager::LoadTotalAppLaunchDay, value);
}

void AchievementStrategy::AddHintUse(int value) {
  AddTo(DataManager::SaveTotalHintUseCount, DataManager::LoadTotalHintUseCount, value);
}

void AchievementStrategy::AddGemInVideo(int value) {
  AddTo(DataManager::SaveTotalGemInVideoCount, DataManager::LoadTotalGemInVideoCount, value);
}

void AchievementStrategy::AddStarCollect(Level::LevelMode mode, int value) {
  if (!S().isInitialized || !StarType(mode)) return;
  DataManager::SaveCollectStarCount(mode, DataManager::LoadCollectStarCount(mode) + value);
  S().onProgressChanged.Invoke();
}

int AchievementStrategy::GetChievementProgress(AchievementType type) {
  const AchievementMap* map = MapOf(type);
  // The initialization test comes first, so no counter is read before Initialize.
  return S().isInitialized && map ? map->progress() : 0;
}

std::pair<int, std::optional<AchievementTargetInfo>> AchievementStrategy::GetAchievementItemInfo(
    AchievementType type) {
  const AchievementTargetInfo* target = CurrentTarget(type);
  if (!target) return {GetChievementProgress(type), std::nullopt};
  return {GetChievementProgress(type), *target};
}

int AchievementStrategy::CheckChievementComplete() {
  if (!S().isInitialized) return 0;
  int complete = 0;
  for (const auto& [type, map] : Maps()) {
    // Asking also puts a missing type into the record at its first rung, so this query can change
    // the state.
    const AchievementTargetInfo* target = CurrentTarget(type);
    // Reaching the target exactly is enough, and an achievement counts once however far past it
    // is: 12 launch days against a target of 5 add 1.
    if (target && map.progress() >= target->target) ++complete;
  }
  return complete;
}

bool AchievementStrategy::IsShowAchievementButton() {
  // Needs at least one unlocked level, whatever the achievements' progress.
  return S().isInitialized && Config::GetAllUnlockLevelCount() > 0;
}

// Leaves the rung as it is, so a second call before UpdateAchievementTargetInfo would pay the same
// reward again.
void AchievementStrategy::RewardAchievement(AchievementType type) {
  const AchievementMap* map = MapOf(type);
  const AchievementTargetInfo* target = CurrentTarget(type);
  if (!map || !target) return;
  // The rung's reward is a bare number; the ladder's payment kind decides whether it means gems or
  // hint items.
  if (map->reward == Payment::Gems) {
    CurrencyController::CreditBalance(target->reward);
  } else {
    CurrencyController::AddItems(CurrencyController::Item::Hint, target->reward);
  }
}

void AchievementStrategy::UpdateAchievementTargetInfo(AchievementType type) {
  const AchievementMap* map = MapOf(type);
  AchievementTargetInfo* target = CurrentTarget(type);
  if (!map || !target) return;
  // Searches by target value, not by a stored index, so a target that is no longer on the ladder
  // still finds its successor. For LaunchDay, 5 leads to 7 and 12 would lead to 15; 30 has no
  // larger rung, so Step makes it 35 with reward 50.
  auto next =
      std::find_if(map->targetList.begin(), map->targetList.end(),
                   [&](const AchievementTargetInfo& rung) { return rung.target > target->target; });
  *target = next != map->targetList.end() ? *next : map->targetUpdate(*target);
  // The record has to be set first, so that the CPlayerPrefs::Save after it covers the new rung.
  Save();
  CPlayerPrefs::Save();
}

engine::Event<>& AchievementStrategy::OnAchievementProgressChanged() {
  return S().onProgressChanged;
}

}  // namespace tarvex::Corvane::Strategy
