#pragma once
// The stored ball skins ("theme_info"): the skin in use and the skins owned, in order of purchase.
#include <vector>

#include "core/level/DataSerialize.h"

namespace tarvex::Corvane::Strategy {

struct ThemeInfo {
  int currentBall = 0;
  std::vector<int> boughtBalls{0};

  bool operator==(const ThemeInfo&) const = default;
};

TARVEX_JSON_RECORD(ThemeInfo, currentBall, boughtBalls)

}  // namespace tarvex::Corvane::Strategy
