/*
 * Holds one clock per game context and writes each new value through to storage. Initialize
 * restores the stored time, or seeds it on a first run, and has to come before UpdateTime, which
 * otherwise does nothing. UpdateTime saves the new time and, only when the calendar day differs,
 * counts the launch day and then announces the change, so listeners find the clock and the count
 * already up to date.
 */
#include "rules/TimeStrategy.h"

#include <algorithm>
#include <vector>

#include "engine/base/GameContext.h"
#include "persistence/DataManager.h"
#include "rules/AchievementStrategy.h"
#include "rules/DateTimeExtension.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;
using System::Extensions::DateTimeExtension;

struct State {
  engine::DateTime time;
  bool isInitialized = false;
  TimeStrategy::DateEvent onFirstTime;
  TimeStrategy::DateEvent onTimeInit;
  TimeStrategy::DateEvent onDateChanged;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// The stored "minimum" and "zero" dates are both 0001-01-01 00:00.
bool IsUnsetDate(const engine::DateTime& t) { return t == engine::DateTime(); }

// A year of launch days is remembered, enough for any clock set back by hand.
constexpr std::size_t kRememberedLaunchDays = 366;

// Packs the date into one comparable number and drops the time of day: 9 March 2024 gives 20240000
// + 300 + 9 = 20240309.
int DayNumber(const engine::DateTime& t) { return t.Year() * 10000 + t.Month() * 100 + t.Day(); }

// Each calendar day counts once, however the clock jumps about.
void CountLaunchDay(const engine::DateTime& old, const engine::DateTime& time) {
  std::vector<int> days = DataManager::LoadLaunchDays();
  // A save from before the days were kept: the day left behind was counted already.
  if (days.empty()) days.push_back(DayNumber(old));
  // A clock set back to a remembered day ends here uncounted, though UpdateTime still announces
  // the change.
  if (std::find(days.begin(), days.end(), DayNumber(time)) != days.end()) return;
  days.push_back(DayNumber(time));
  // Drops the entry added first, which need not be the earliest date.
  if (days.size() > kRememberedLaunchDays) days.erase(days.begin());
  DataManager::SaveLaunchDays(days);
  AchievementStrategy::AddLaunchDay(1);
}

}  // namespace

void TimeStrategy::Initialize(const engine::DateTime& time) {
  State& s = S();
  if (s.isInitialized) return;
  s.time = DataManager::LoadStrategyTime();
  if (IsUnsetDate(s.time)) {
    s.time = time;
    DataManager::SaveStrategyTime(s.time);
    DataManager::SaveInstallTime(s.time);
    // Raised while isInitialized is still false, so an UpdateTime call made by a listener is
    // ignored.
    s.onFirstTime.Invoke(s.time);
  }
  s.isInitialized = true;
  s.onTimeInit.Invoke(s.time);
}

void TimeStrategy::UpdateTime(const engine::DateTime& time) {
  State& s = S();
  if (!s.isInitialized) return;
  engine::DateTime old = s.time;
  s.time = time;
  DataManager::SaveStrategyTime(s.time);
  if (!DateTimeExtension::DiffDays(s.time, old)) return;
  CountLaunchDay(old, s.time);
  s.onDateChanged.Invoke(s.time);
}

engine::DateTime TimeStrategy::Time() { return S().time; }
bool TimeStrategy::IsInitialized() { return S().isInitialized; }

bool TimeStrategy::TryGetInstallDays(int& day) {
  engine::DateTime install = DataManager::LoadInstallTime();
  if (IsUnsetDate(install)) {
    day = 0;
    return false;
  }
  day = DateTimeExtension::DaySpan(S().time, install) + 1;
  return true;
}

TimeStrategy::DateEvent& TimeStrategy::OnFirstTime() { return S().onFirstTime; }
TimeStrategy::DateEvent& TimeStrategy::OnTimeInit() { return S().onTimeInit; }
TimeStrategy::DateEvent& TimeStrategy::OnDateChanged() { return S().onDateChanged; }

}  // namespace tarvex::Corvane::Strategy
