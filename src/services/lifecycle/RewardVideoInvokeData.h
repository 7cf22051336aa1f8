#pragma once
// A rewarded-video callback from the ad service, moved onto the main loop; it always runs at the
// next pass.
#include "services/lifecycle/InvokeData.h"

namespace tarvex::Corvane::Event {

class RewardVideoInvokeData : public InvokeData {
 public:
  RewardVideoInvokeData() = default;
  explicit RewardVideoInvokeData(ActionFn action);

  ActionFn Action() const override;
  StatusFn Status() const override;

  ActionFn action;
};

}  // namespace tarvex::Corvane::Event
