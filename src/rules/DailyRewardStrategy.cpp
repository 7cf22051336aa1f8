/*
 * Decides when a gift offer is pending and draws its contents. A stored key marks the pending
 * offer: Initialize creates it for the first offer and OfferDay for a new calendar day, and
 * IsShowDailyReward checks it. GetRewardTypes then draws and raises the stored draw count, which
 * tells Initialize whether the first offer was used.
 */
#include "rules/DailyRewardStrategy.h"

#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/GameContext.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "rules/DateTimeExtension.h"
#include "rules/MathUtility.h"
#include "rules/TimeStrategy.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;
using System::Extensions::DateTimeExtension;
using Type = DailyRewardStrategy::RewardType;
using Weights = std::vector<std::pair<Type, float>>;

constexpr const char* kShowDailyReward = "show_daily_reward";

// HintItem3 has no weight: it is never drawn.
const Weights& FirstWeights() {
  // These add up to 100, so each weight reads as a percentage.
  static const Weights weights{{Type::HintItem1, 20},
                               {Type::HintItem2, 35},
                               {Type::Gem3, 10},
                               {Type::Gem5, 30},
                               {Type::Gem10, 5}};
  return weights;
}
const Weights& OtherWeights() {
  // These add up to 75, so Gem10 comes up in 25 of 75 draws, one in three.
  static const Weights weights{{Type::HintItem1, 5},
                               {Type::HintItem2, 20},
                               {Type::Gem3, 5},
                               {Type::Gem5, 20},
                               {Type::Gem10, 25}};
  return weights;
}

struct State {
  bool isInitialized = false;
  engine::Subscription dateChanged;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// A clock set back and forward again must not offer a day twice: a day earns an offer only when
// it comes after the last day that did.
void OfferDay(const engine::DateTime& date) {
  const engine::DateTime last = DataManager::LoadDailyRewardTime();
  // A default time means that no day has been offered yet. With the 10th stored, the 9th and the
  // 10th are turned away and the 11th earns an offer.
  if (last != engine::DateTime() && DateTimeExtension::DaySpan(date, last) <= 0) return;
  DataManager::SaveDailyRewardTime(date);
  DataManager::CreatePrefKey(kShowDailyReward);
}

}  // namespace

void DailyRewardStrategy::Initialize() {
  State& s = S();
  if (s.isInitialized) return;
  s.dateChanged = TimeStrategy::OnDateChanged().Subscribe(OfferDay);
  s.isInitialized = true;
  // Holds at each start until a draw has been counted, so a first offer not yet drawn is made
  // pending again.
  if (Config::GetAllUnlockLevelCount() > kUnlockNeeded &&
      DataManager::LoadShowDailyRewardCount() == 0) {
    DataManager::CreatePrefKey(kShowDailyReward);
  }
}

bool DailyRewardStrategy::IsInitialized() { return S().isInitialized; }

bool DailyRewardStrategy::IsShowDailyReward() {
  // Initialization is tested first, so that asking too early does not use up the offer.
  return S().isInitialized && DataManager::CheckPrefKey(kShowDailyReward, true, true);
}

void DailyRewardStrategy::GetRewardTypes(RewardTypes& rewardTypes) {
  rewardTypes.fill(Type::HintItem1);
  if (!S().isInitialized) return;
  rewardTypes[0] = MathUtility::GetRandomValueWithWeight(FirstWeights());
  rewardTypes[1] = MathUtility::GetRandomValueWithWeight(OtherWeights());
  rewardTypes[2] = MathUtility::GetRandomValueWithWeight(OtherWeights());
  const int count = DataManager::LoadShowDailyRewardCount();
  // The fixed set replaces the values just drawn, so even the first call advances the random
  // source.
  if (count == 0) rewardTypes = {Type::HintItem2, Type::Gem10, Type::Gem5};
  // Each call counts as a draw, so call it once per offer.
  DataManager::SaveShowDailyRewardCount(count + 1);
}

}  // namespace tarvex::Corvane::Strategy
