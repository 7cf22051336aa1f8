#pragma once
// The bounds a level record must keep before anything plays it: counts and positions that the
// board can hold, so a hostile or damaged file is refused with a reason instead of overflowing
// a counter or looping for minutes.
#include <optional>
#include <string>

#include "core/level/Level.h"

namespace tarvex {

class LevelCheck {
 public:
  static constexpr int kMaxSize = 16;
  // Far above any par or recorded solution, far below any counter's limit.
  static constexpr int kMaxMoves = 100000;

  // What is wrong with the record, naming the field; nullopt when it may be played.
  static std::optional<std::string> Problem(const Level& level);
};

}  // namespace tarvex
