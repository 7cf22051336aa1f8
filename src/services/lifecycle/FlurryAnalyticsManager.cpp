#include "services/lifecycle/FlurryAnalyticsManager.h"

#include <atomic>

namespace tarvex::Corvane::Manage {
namespace {

struct State {
  // Read by queue passes that may race with the home screen clearing it.
  std::atomic<bool> logLocked{false};
};

State& S() {
  static State state;
  return state;
}

}  // namespace

bool FlurryAnalyticsManager::LogLocked() { return S().logLocked.load(); }
void FlurryAnalyticsManager::SetLogLocked(bool locked) { S().logLocked.store(locked); }
void FlurryAnalyticsManager::CancelLocked() { SetLogLocked(false); }
void FlurryAnalyticsManager::ResetForTest() { SetLogLocked(false); }

}  // namespace tarvex::Corvane::Manage
