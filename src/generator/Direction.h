#pragma once
// Directions the generator's path may take, as flags so several can be combined.
#include <cstdint>

namespace tarvex::LevelGenerate {

enum class Direction : std::int32_t { None = 0, Left = 1, Right = 2, Up = 4, Down = 8 };

constexpr Direction operator|(Direction a, Direction b) {
  return static_cast<Direction>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Direction operator&(Direction a, Direction b) {
  return static_cast<Direction>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(Direction value, Direction flag) { return (value & flag) == flag; }

}  // namespace tarvex::LevelGenerate
