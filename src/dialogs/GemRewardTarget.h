#pragma once
// The gem counter shown while a reward lands: a gem and a number that the flying gems count up.
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class GemRewardTarget : public engine::Node {
 public:
  static constexpr float kFade = 0.25f;

  GemRewardTarget() : engine::Node("GemRewardTarget") {}

  int GemCount() const { return gemCount_; }
  void SetGemCount(int count);
  // The balance as it is now.
  void UpdateGemCount();
  void Show();
  void Hide();

  // Where the gems land.
  engine::Image* gem() const { return gem_; }
  engine::Text* textCount() const { return textCount_; }

  void OnCreate() override;

 private:
  void FadeTo(float alpha);

  engine::Image* gem_ = nullptr;
  engine::Text* textCount_ = nullptr;
  int gemCount_ = 0;
  engine::TweenPtr fade_;
};

}  // namespace tarvex
