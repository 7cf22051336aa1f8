#pragma once
// The billboard on the game screen that offers gems for a rewarded video. Without a video it
// stands edgewise and transparent; when one is ready (and the level is still being played) it
// turns to face the player and fades in, and every 6 s it rocks to draw the eye. The gems fly
// from the billboard to the header's gem counter.
#include "engine/runtime/CorvaneTimer.h"
#include "engine/runtime/Tween.h"
#include "screens/VideoButton.h"

namespace tarvex {

class BoardRewardAd : public VideoButton {
 public:
  static constexpr float kTurnSeconds = 0.5f;
  static constexpr float kHiddenTurn = 90;
  static constexpr float kJiggleEvery = 6;

  BoardRewardAd();

  // The billboard's turn about its upright axis, in degrees (0 faces the player).
  float turn() const { return turn_; }
  bool IsFacing() const { return facing_; }

  void InitHandler(bool isLoaded) override;
  void ShowHandler() override;
  void HideHandler() override;

  void OnCreate() override;
  void OnUpdate(float dt) override;

 private:
  void SetTurn(float degrees);
  void TurnTo(bool facing);
  void Jiggle();

  engine::Node* content_ = nullptr;
  float turn_ = kHiddenTurn;
  bool facing_ = false;
  Corvane::Timer timer_{false};
  engine::TweenPtr turning_;
  engine::TweenPtr jiggle_;
};

}  // namespace tarvex
