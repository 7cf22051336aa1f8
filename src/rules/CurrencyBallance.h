#pragma once
// The on-screen gem counter's behaviour: it follows the balance while `enableUpdate` is set, so
// the game screen can hold the number still while reward gems are flying to it.
#include <functional>
#include <string>

#include "engine/base/Event.h"

namespace tarvex {

class CurrencyBallance {
 public:
  using Show = std::function<void(const std::string&)>;

  // `show` puts the text into the counter's text element.
  CurrencyBallance(Show show, bool enableUpdate);

  // At the counter's start: shows the balance if updating and starts following it.
  void Start();
  void UpdateBalance();
  void ForceUpdateBalance();

  bool EnableUpdate() const { return enableUpdate_; }
  // Switching updating on shows the balance at once.
  void SetEnableUpdate(bool enable);

 private:
  Show show_;
  bool enableUpdate_;
  engine::Subscription balanceChanged_;  // ends with the counter
};

}  // namespace tarvex
