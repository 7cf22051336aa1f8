#include "rules/TimeStrategy.h"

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
  engine::Subscription launchDayCounter;
};

State& S() {
  static State state;
  return state;
}

// The stored "minimum" and "zero" dates are both 0001-01-01 00:00.
bool IsUnsetDate(const engine::DateTime& t) { return t == engine::DateTime(); }

}  // namespace

void TimeStrategy::Initialize(const engine::DateTime& time) {
  State& s = S();
  if (s.isInitialized) return;
  s.time = DataManager::LoadStrategyTime();
  if (IsUnsetDate(s.time)) {
    s.time = time;
    DataManager::SaveStrategyTime(s.time);
    DataManager::SaveInstallTime(s.time);
    s.onFirstTime.Invoke(s.time);
  }
  s.isInitialized = true;
  s.onTimeInit.Invoke(s.time);
  s.launchDayCounter = s.onDateChanged.Subscribe(
      [](const engine::DateTime&) { AchievementStrategy::AddLaunchDay(1); });
}

void TimeStrategy::UpdateTime(const engine::DateTime& time) {
  State& s = S();
  if (!s.isInitialized) return;
  engine::DateTime old = s.time;
  s.time = time;
  DataManager::SaveStrategyTime(s.time);
  if (DateTimeExtension::DiffDays(s.time, old)) s.onDateChanged.Invoke(s.time);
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

void TimeStrategy::ResetForTest() {
  State& s = S();
  s.launchDayCounter.Reset();
  s.onFirstTime.Clear();
  s.onTimeInit.Clear();
  s.onDateChanged.Clear();
  s.time = engine::DateTime();
  s.isInitialized = false;
}

}  // namespace tarvex::Corvane::Strategy
