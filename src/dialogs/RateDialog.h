#pragma once
// Asks for a score of the game; five stars lead to the store page.
#include <vector>

#include "screens/Dialog.h"

namespace tarvex {

class RateScoreWidget;

class RateDialog : public Dialog {
 public:
  RateDialog();

  void OnYesClick();
  void OnNoClick();
  RateScoreWidget* rateScoreWidget() const { return rateScoreWidget_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  RateScoreWidget* rateScoreWidget_ = nullptr;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
