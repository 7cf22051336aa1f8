#pragma once
// Makes balls in the player's skin and changes the skin of a ball in play. One provider lives for
// the whole run; it is made on first use in the app's persistent layer.
#include <vector>

#include "core/Ball.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class BallProvider : public engine::Node {
 public:
  BallProvider();

  // The live provider; created when there is none and an app is running, else null.
  static BallProvider* Instance();
  static int SkinCount();
  // The pictures of the player's skin in use (skin 0 when the choice is out of range).
  static Ball::Skin CurrentSkin();

  // A new ball in the player's skin in use, in a layer of its own under `parent` (the board).
  Ball* GetBall(engine::Node* parent);
  Ball* GetBall(int index, engine::Node* parent);
  // Gives the ball the look of skin `index`; an index outside the skin list changes nothing.
  void UpdateBall(int index, Ball& ball);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct State {
    BallProvider* instance = nullptr;
  };
  static State& state();
  static const std::vector<Ball::Skin>& Skins();
};

}  // namespace tarvex
