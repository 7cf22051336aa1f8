#pragma once
// The result dialog's last offer to continue the run. It alternates between the gem price and a
// rewarded video: the video shows for 8 s whenever one is ready, then the price for 5 s, flipping
// over between them. On the price, too few gems are answered with a toast and the dialog stays;
// on the video, the run continues once the video has paid out.
#include <array>
#include <functional>

#include "engine/runtime/CorvaneTimer.h"
#include "screens/VideoButton.h"

namespace tarvex::engine {
class Text;
}

namespace tarvex {

class ChallengeResurrectButton : public VideoButton {
 public:
  static constexpr float kToastSeconds = 2;
  static constexpr float gemTime = 5;
  static constexpr float videoTime = 8;
  static constexpr float kFlipSeconds = 0.25f;
  static constexpr int kGem = 0;
  static constexpr int kVideo = 1;

  ChallengeResurrectButton();

  void SetResurrectAction(std::function<void()> action) { resurrect_ = std::move(action); }

  int typeIndex() const { return typeIndex_; }
  float checkTime() const { return checkTime_; }
  engine::Text* textGem() const { return textGem_; }
  engine::Node* content(int index) const { return contents_[index]; }
  bool IsFlipping() const { return flipping_; }

  // Its offer changes only at the type checks, never when a video comes or goes.
  void InitHandler(bool isLoaded) override;
  void ShowHandler() override {}
  void HideHandler() override {}
  void VideoFinishHandler() override;
  void OnClick() override;

  void OnCreate() override;
  void OnUpdate(float dt) override;

 private:
  // Switches the offer when it is due to; says whether it did.
  bool TypeCheck();
  void ShowContent();
  void Flip();

  engine::Node* image_ = nullptr;
  engine::Text* textGem_ = nullptr;
  std::array<engine::Node*, 2> contents_{};
  int typeIndex_ = kGem;
  float checkTime_ = gemTime;
  Corvane::Timer timer_{false};
  bool flipping_ = false;
  std::function<void()> resurrect_;
};

}  // namespace tarvex
