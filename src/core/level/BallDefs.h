#pragma once
// The ball's motion and speed-up kinds and its timings, needed below the board by the challenge
// scoring rules and by the tools that check a solution can be played while the ball rolls (Ball
// derives from BallDefs, so Ball::MoveType and Ball::durationNormal name these).
#include <cstddef>

#include "core/level/TileDefs.h"

namespace tarvex {

struct BallDefs {
  enum class MoveType { Normal = 0, MovingMode };
  enum class AccelerateType { Normal = 0, Hint, Acce };

  static constexpr float durationNormal = 0.2f;
  static constexpr float durationMoving = 5.0f;
  static constexpr float durationAcce = 0.5f;
  static constexpr float accelerateAcceScale = 10.0f;
  static constexpr float accelerateHintScale = 25.0f;
  // Moving-level motion runs the normal crossing at this speed (0.2 s becomes 5 s).
  static constexpr float movingScale = durationNormal / durationMoving;

  // Seconds to cross a tile at normal speed: a two-sided tile end to end; start and goal tiles
  // are crossed from or to a point near the centre.
  static constexpr float CrossingSeconds(std::size_t sides) {
    return sides == 2 ? durationNormal
                      : TileDefs::startAndGoalOffset * durationNormal + durationNormal / 2;
  }
  // The same crossing on a moving level, where nothing speeds the ball up. A two-sided tile
  // takes exactly the moving duration, so whole seconds of it stay whole.
  static constexpr double MovingCrossingSeconds(std::size_t sides) {
    return sides == 2 ? static_cast<double>(durationMoving)
                      : static_cast<double>(CrossingSeconds(sides)) / movingScale;
  }
};

}  // namespace tarvex
