/*
 * Pairs a stored callback with a status check that reads the log lock afresh on every queue pass,
 * so clearing the lock releases items already queued.
 */
#include "services/analytics/FlurryLogInvokeData.h"

#include <utility>

#include "services/analytics/FlurryAnalyticsManager.h"

namespace tarvex::Corvane::Event {

FlurryLogInvokeData::FlurryLogInvokeData(ActionFn action) : logAction(std::move(action)) {}

InvokeData::ActionFn FlurryLogInvokeData::Action() const {
  // Captures a copy, so the returned function does not depend on this item staying alive.
  return [log = logAction] {
    if (log) log();
  };
}

InvokeData::StatusFn FlurryLogInvokeData::Status() const {
  return [](InvokeType type) {
    if (type == InvokeType::Update && Manage::FlurryAnalyticsManager::LogLocked()) {
      return InvokeStatus::Locked;
    }
    return InvokeStatus::Waiting;
  };
}

}  // namespace tarvex::Corvane::Event
