#pragma once
// The in-process network's full-screen ad, plainly marked as a test ad. It covers everything
// and pauses the game (the game clock stops, game input and the back key go to the ad) while
// it runs on real time. An interstitial closes itself after its countdown or on a close tap; a
// rewarded video fills a progress bar and grants its reward only when it has played to the end.
#include <functional>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Button;
class ProgressBar;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class AdPlaceholder : public engine::Node {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  static constexpr const char* kNodeName = "TestAd";
  // A finished video stays up this long with its reward message before it closes itself.
  static constexpr float kEndCardSeconds = 1.0f;

  AdPlaceholder(Kind kind, float seconds, std::function<void()> onRewarded,
                std::function<void()> onClosed);

  Kind kind() const { return kind_; }
  float elapsed() const { return elapsed_; }
  bool rewarded() const { return rewarded_; }
  // The close tap: early for a video means no reward.
  void CloseAd();
  // Forgets the network's callbacks (the network is going away).
  void Detach();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  void UpdateTexts();

  Kind kind_;
  float seconds_;
  float elapsed_ = 0;
  bool rewarded_ = false;
  bool entered_ = false;
  bool closed_ = false;
  float savedTimeScale_ = 1;
  bool savedInput_ = true;
  std::function<void()> onRewarded_;
  std::function<void()> onClosed_;
  engine::Text* status_ = nullptr;
  engine::ProgressBar* progress_ = nullptr;
  engine::Button* close_ = nullptr;
  engine::Subscription click_;
  engine::Subscription back_;
};

}  // namespace tarvex
