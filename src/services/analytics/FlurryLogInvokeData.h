#pragma once
// An analytics call that waits in the queue while analytics logging is locked; a pause or quit
// delivers it regardless, so nothing queued is lost when the application goes away.
#include "services/lifecycle/InvokeData.h"

namespace tarvex::Corvane::Event {

class FlurryLogInvokeData : public InvokeData {
 public:
  FlurryLogInvokeData() = default;
  explicit FlurryLogInvokeData(ActionFn logAction);

  ActionFn Action() const override;
  StatusFn Status() const override;

  ActionFn logAction;
};

}  // namespace tarvex::Corvane::Event
