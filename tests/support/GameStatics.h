/*
 * Gathers the ResetForTest hooks of the classes that keep static state behind a single call, which
 * a test makes between two starts of the game. The hooks run one after another on the calling
 * thread, and no result is reported.
 */
#pragma once
// The game's process-wide state (the start-up object, dialogs, stored-data caches, rule classes,
// music choice) as a new process finds it, so one test program can start the game many times.
#include "diagnostics/GameTest.h"
#include "diagnostics/LogManager.h"
#include "engine/base/Device.h"
#include "localization/LocalizationController.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "rules/AchievementStrategy.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/DailyRewardStrategy.h"
#include "rules/ThemeStrategy.h"
#include "rules/TimeStrategy.h"
#include "screens/Dialog.h"
#include "screens/GameMaster.h"
#include "screens/Utils.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/analytics/FlurryAnalyticsManager.h"

namespace tarvex::testing {

// The list is kept by hand. A class that gains static state needs a hook and a line here, or
// values left by one run show up in the next and make results depend on test order. It is inline
// because several test sources may include this header.
inline void ResetGameStatics() {
  engine::Device::ResetForTest();
  GameMaster::ResetForTest();
  Dialog::ResetForTest();
  Config::ResetForTest();
  ConfigController::ResetForTest();
  CPlayerPrefs::ResetForTest();
  CurrencyController::ResetForTest();
  Corvane::Strategy::ContrastStrategy::ResetForTest();
  Corvane::Strategy::TimeStrategy::ResetForTest();
  Corvane::Strategy::ChallengeStrategy::ResetForTest();
  Corvane::Strategy::DailyChallengeStrategy::ResetForTest();
  Corvane::Strategy::AchievementStrategy::ResetForTest();
  Corvane::Strategy::DailyRewardStrategy::ResetForTest();
  Corvane::Strategy::ThemeStrategy::ResetForTest();
  LocalizationController::ResetForTest();
  Zentrik::Utils::ResetForTest();
  FlurryAnalyticsManager::ResetForTest();
  Corvane::Strategy::AdjustStrategy::ResetForTest();
  GameTest::ResetForTest();
  LogManager::ResetForTest();
}

}  // namespace tarvex::testing
