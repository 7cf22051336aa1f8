#pragma once
// The gem balance shown in a header's gem area: a text that follows the balance while its
// update switch is on.
#include <memory>

#include "engine/ui/Text.h"
#include "rules/CurrencyBallance.h"

namespace tarvex {

class GemCounter : public engine::Text {
 public:
  GemCounter(engine::Vec2 size, float fontSize);

  CurrencyBallance& Ballance() { return *ballance_; }
  void OnStart() override;

 private:
  std::unique_ptr<CurrencyBallance> ballance_;
};

}  // namespace tarvex
