#pragma once
// The in-process network's banner: a strip along the bottom of the screen, plainly marked as a
// test ad, kept across scene loads.
#include "engine/runtime/Node.h"

namespace tarvex {

class AdBanner : public engine::Node {
 public:
  static constexpr const char* kNodeName = "TestAdBanner";
  // An adaptive banner on a phone-width canvas.
  static constexpr float kHeight = 170;

  AdBanner();
  void OnCreate() override;
};

}  // namespace tarvex
