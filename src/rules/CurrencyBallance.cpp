/*
 * Shows the gem balance through a callback, after each change while updating is on. Changes during
 * a hold are not queued, because the next refresh reads the full balance again.
 */
#include "rules/CurrencyBallance.h"

#include <string>
#include <utility>

#include "rules/CurrencyController.h"

namespace tarvex {

CurrencyBallance::CurrencyBallance(Show show, bool enableUpdate)
    : show_(std::move(show)), enableUpdate_(enableUpdate) {}

void CurrencyBallance::Start() {
  UpdateBalance();
  // Captures `this`, so the counter must stay at its address while subscribed.
  balanceChanged_ = CurrencyController::onBalanceChanged().Subscribe([this] { UpdateBalance(); });
}

void CurrencyBallance::UpdateBalance() {
  if (enableUpdate_) ForceUpdateBalance();
}

void CurrencyBallance::ForceUpdateBalance() {
  if (show_) show_(std::to_string(CurrencyController::GetBalance()));
}

void CurrencyBallance::SetEnableUpdate(bool enable) {
  enableUpdate_ = enable;
  if (enable) ForceUpdateBalance();
}

}  // namespace tarvex
