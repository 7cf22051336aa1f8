/*
 * Turns the active variants into plain answers for the rest of the game and keeps the player's
 * stored record. Initialize loads or creates that record, and the save signal writes it again. The
 * switch classes first check that Initialize has run and then read the variant constants, not the
 * record; resource directory, contrast table and level loading build on each other in StarLevel.
 */
#include "rules/ContrastStrategy.h"

#include <utility>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "persistence/DataManager.h"
#include "rules/MathUtility.h"
#include "services/device/PlatformUtility.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;

struct State {
  // Filled before `isInitialized` is set and never emptied afterwards, which the save handler
  // relies on.
  std::optional<ContrastInfo> userInfo;
  bool isInitialized = false;
  engine::Subscription save;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// Leaves out the initialised check, so callers that need it must make it themselves.
bool IsPropsVariant() {
  auto props = ContrastStrategy::UserPropsType();
  return props == ContrastStrategy::PropsType::Props1 ||
         props == ContrastStrategy::PropsType::Props2;
}

// A value without a name of its own is logged as "Normal".
std::string_view UserTypeName(ContrastInfo::UserType26 type) {
  return json_detail::NameOf(type).value_or("Normal");
}

}  // namespace

void ContrastStrategy::Initialize(SystemLanguageEx interfaceLanguage) {
  State& s = S();
  if (s.isInitialized) return;
  s.userInfo = DataManager::LoadContrastInfo<ContrastInfo>();
  bool created = !s.userInfo;
  if (created) {
    ContrastInfo info;
    info.country = PlatformUtility::CountryCode();
    info.language = interfaceLanguage;
    // The draw happens only while a record is created; a later start loads the stored type, so a
    // player keeps it.
    info.userType26 = IsNewUser(26) ? GetUserType(info.country) : UserType26::Normal;
    s.userInfo = info;
    // Stored at once as well: a run that ends without a pause must not draw and grant again.
    DataManager::SaveContrastInfo(info);
  }
  // Dereferences without a check, since both the loaded and the created path have filled the
  // record by now.
  s.save = InvokeController::Instance().SubscribeSave(
      [] { DataManager::SaveContrastInfo(*S().userInfo); });
  s.isInitialized = true;
  if (created) {
    engine::Log::Info("UserType: {}", UserTypeName(s.userInfo->userType26));
    // Granted after the record is stored: an exit in between loses the starting items but cannot
    // grant them twice.
    Props::InitHintItem();
  }
}

bool ContrastStrategy::IsInitialized() { return S().isInitialized; }
const std::optional<ContrastInfo>& ContrastStrategy::UserInfo() { return S().userInfo; }

// The country is ignored; equal weights give each type half of the draws.
ContrastStrategy::UserType26 ContrastStrategy::GetUserType(const std::string&) {
  return MathUtility::GetRandomValueWithWeight<UserType26>(
      {{UserType26::UI, 0.5f}, {UserType26::Props, 0.5f}});
}

// Compares the version the game was installed with, so updating an old install does not make its
// player new.
bool ContrastStrategy::IsNewUser(int versionCode) {
  return Config::GetInstallVersionCode() >= versionCode;
}

bool ContrastStrategy::QuickMove::IsQuickMove() {
  return IsInitialized() && UserQuickMoveType() == QuickMoveType::Quick;
}

bool ContrastStrategy::UI::IsNewUI() { return IsInitialized() && UserUIType() == UIType::New; }

int ContrastStrategy::UI::GetSceneIndex(int index) {
  // Example: 3 becomes 8, while 0 and 6 stay as they are.
  return IsNewUI() && index >= 1 && index <= 5 ? index + 5 : index;
}

bool ContrastStrategy::Props::IsUseGuideHint() { return IsInitialized() && IsPropsVariant(); }

// Narrower than IsUseGuideHint, which also accepts Props1.
bool ContrastStrategy::Props::IsShowHintGuide() {
  return IsInitialized() && UserPropsType() == PropsType::Props2;
}

void ContrastStrategy::Props::InitHintItem() {
  if (!IsPropsVariant()) return;
  // The last argument is true here, where CurrencyController passes false, so the free first use
  // stays available.
  DataManager::SaveHintItemCount(DataManager::LoadHintItemCount() + 1, true);
  DataManager::SaveGuideHintItemCount(DataManager::LoadGuideHintItemCount() + 1, true);
}

// An empty result stands both for the normal variant and for a call before Initialize.
std::string ContrastStrategy::StarLevel::GetResourceDirectory() {
  if (!IsInitialized()) return {};
  switch (UserStarLevelType()) {
    case StarLevelType::New:
      return "ContrastResources";
    case StarLevelType::New25:
      return "ContrastResources25";
    case StarLevelType::Normal:
      break;
  }
  return {};
}

bool ContrastStrategy::StarLevel::IsContrastTable() {
  return IsInitialized() && UserStarLevelType() != StarLevelType::Normal;
}

void ContrastStrategy::StarLevel::LoadLevelMap(
    std::function<void(std::optional<std::string>)> onLoaded) {
  DataManager::LoadLevelMap(IsContrastTable(), GetResourceDirectory(), std::move(onLoaded));
}

std::shared_ptr<Level> ContrastStrategy::StarLevel::GetLevel(Level::LevelMode mode, int worldIndex,
                                                             int levelIndex) {
  // Only world 0 of Star mode has variant levels. The directory is passed along regardless, and
  // the flag tells whether this request is a variant one.
  bool contrast = IsContrastTable() && mode == Level::LevelMode::Star && worldIndex == 0;
  return Config::GetLevel(mode, worldIndex, levelIndex, contrast, GetResourceDirectory());
}

// The variant's period takes precedence over the configured one, except in the two variants that
// keep it.
int ContrastStrategy::FullAdsPlan::GetInterstitialAdPeriod() {
  int configured = ConfigController::Config().interstitialAdPeriod;
  if (!IsInitialized()) return configured;
  // Has no default case, so a compiler can warn when a new variant is not handled; the return
  // after it covers values outside the enum.
  switch (UserFullAdsPlanType()) {
    case FullAdsPlanType::Normal:
    case FullAdsPlanType::After8_Time40s:
      return configured;
    case FullAdsPlanType::After1_Time30s:
    case FullAdsPlanType::After8_Time30s:
      return 30;
    case FullAdsPlanType::After1_Below60s:
    case FullAdsPlanType::After8_Below60s:
      return 60;
    case FullAdsPlanType::After1_Below80s:
    case FullAdsPlanType::After8_Below80s:
      return 80;
    case FullAdsPlanType::After1_Below100s:
    case FullAdsPlanType::After8_Below100s:
      return 100;
  }
  return configured;
}

bool ContrastStrategy::FullAdsPlan::IsInterstitialAdEnableShow() {
  if (!IsInitialized()) return true;
  switch (UserFullAdsPlanType()) {
    case FullAdsPlanType::After8_Time40s:
    case FullAdsPlanType::After8_Time30s:
    case FullAdsPlanType::After8_Below60s:
    case FullAdsPlanType::After8_Below80s:
    case FullAdsPlanType::After8_Below100s:
      // With 7 unlocked the answer is still no, with 8 it becomes yes. The other variants do not
      // look at the count.
      return Config::GetUnlockCount() > 7;
    default:
      return true;
  }
}

// Tells the "Below" variants from the "Time" ones, which can share a period, as the two 30-second
// variants do.
bool ContrastStrategy::FullAdsPlan::IsBelow() {
  if (!IsInitialized()) return false;
  switch (UserFullAdsPlanType()) {
    case FullAdsPlanType::After1_Below60s:
    case FullAdsPlanType::After1_Below80s:
    case FullAdsPlanType::After1_Below100s:
    case FullAdsPlanType::After8_Below60s:
    case FullAdsPlanType::After8_Below80s:
    case FullAdsPlanType::After8_Below100s:
      return true;
    default:
      return false;
  }
}

}  // namespace tarvex::Corvane::Strategy
