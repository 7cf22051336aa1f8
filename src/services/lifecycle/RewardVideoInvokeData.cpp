/*
 * Wraps the stored callback in a self-contained copy that does nothing when empty, and answers
 * Waiting for every invoke type.
 */
#include "services/lifecycle/RewardVideoInvokeData.h"

#include <utility>

namespace tarvex::Corvane::Event {

RewardVideoInvokeData::RewardVideoInvokeData(ActionFn a) : action(std::move(a)) {}

InvokeData::ActionFn RewardVideoInvokeData::Action() const {
  return [run = action] {
    if (run) run();
  };
}

InvokeData::StatusFn RewardVideoInvokeData::Status() const {
  return [](InvokeType) { return InvokeStatus::Waiting; };
}

}  // namespace tarvex::Corvane::Event
