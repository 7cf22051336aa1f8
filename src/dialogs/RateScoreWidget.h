#pragma once
// A row of five stars to give the game a score: a press on a star lights it and those before it.
// It can shake its stars to ask for a choice.
#include <array>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Button;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class RateScoreWidget : public engine::Node {
 public:
  static constexpr int kStars = 5;
  static constexpr float kEdge = 120;
  static constexpr float kShakeSeconds = 0.4f;

  RateScoreWidget();

  // 0 until a star is pressed.
  int Score() const { return score_; }
  void SetScore(int score);
  void Shake();
  engine::Button* star(int i) const { return stars_[static_cast<std::size_t>(i)]; }

  void OnCreate() override;

 private:
  std::array<engine::Button*, kStars> stars_{};
  std::array<engine::Image*, kStars> lit_{};
  int score_ = 0;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
