#pragma once
// Weighted random choice, shared by the variant draw and the daily reward draw.
#include <utility>
#include <vector>

#include "engine/base/Random.h"

namespace tarvex::Corvane {

class MathUtility {
 public:
  // Walks the list in order (weight-0 entries skipped) and returns the first value whose running
  // weight reaches total × r; the value type's default when no entry qualifies.
  template <typename T>
  static T GetRandomValueWithWeight(const std::vector<std::pair<T, float>>& list, float r) {
    float total = 0;
    for (const auto& entry : list) total += entry.second;
    float target = total * r;
    float running = 0;
    for (const auto& [value, weight] : list) {
      if (weight == 0) continue;
      running += weight;
      if (target <= running) return value;
    }
    return T{};
  }

  // The same with r a uniform draw in [0, 1] from the process-wide random source.
  template <typename T>
  static T GetRandomValueWithWeight(const std::vector<std::pair<T, float>>& list) {
    return GetRandomValueWithWeight(list, engine::Random::Value());
  }
};

}  // namespace tarvex::Corvane
