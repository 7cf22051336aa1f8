#pragma once
// An integer pair for cell coordinates; which component is the row depends on the caller.
#include <compare>

namespace tarvex::LevelStatusAnalytics {

struct Vector2Int {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
  friend constexpr auto operator<=>(const Vector2Int&, const Vector2Int&) = default;
};

}  // namespace tarvex::LevelStatusAnalytics
