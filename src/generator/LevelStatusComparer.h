#pragma once
// Content equality of level states, usable as both hasher and key_equal of standard containers
// keyed by states or by shared pointers to them.
#include <cstddef>
#include <memory>

#include "generator/LevelStatus.h"

namespace tarvex::LevelStatusAnalytics {

class LevelStatusComparer {
 public:
  static bool Equals(const LevelStatus& x, const LevelStatus& y);
  static std::int32_t GetHashCode(const LevelStatus& x) { return x.hashCode; }

  bool operator()(const LevelStatus& x, const LevelStatus& y) const { return Equals(x, y); }
  bool operator()(const std::shared_ptr<const LevelStatus>& x,
                  const std::shared_ptr<const LevelStatus>& y) const {
    return Equals(*x, *y);
  }
  std::size_t operator()(const LevelStatus& x) const {
    return static_cast<std::uint32_t>(GetHashCode(x));
  }
  std::size_t operator()(const std::shared_ptr<const LevelStatus>& x) const {
    return static_cast<std::uint32_t>(GetHashCode(*x));
  }
};

}  // namespace tarvex::LevelStatusAnalytics
