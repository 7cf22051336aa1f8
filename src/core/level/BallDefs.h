#pragma once
// The ball's motion and speed-up kinds, needed below the board by the challenge scoring rules
// (Ball derives from BallDefs, so Ball::MoveType and Ball::AccelerateType name these).
namespace tarvex {

struct BallDefs {
  enum class MoveType { Normal = 0, MovingMode };
  enum class AccelerateType { Normal = 0, Hint, Acce };
};

}  // namespace tarvex
