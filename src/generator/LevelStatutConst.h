#pragma once
// Byte values of the compact level state: cell bytes of empty and trackless cells, and the
// direction codes. Opposite codes differ and share a bit (1/3, 4/12); perpendicular ones share
// none.
#include <cstdint>

namespace tarvex::LevelStatusAnalytics {

struct LevelStatutConst {
  static constexpr std::uint8_t none = 255;
  static constexpr std::uint8_t empty = 0;
  static constexpr std::uint8_t up = 1;
  static constexpr std::uint8_t down = 3;
  static constexpr std::uint8_t left = 4;
  static constexpr std::uint8_t right = 12;
};

}  // namespace tarvex::LevelStatusAnalytics
