#pragma once
// The breathing video button inside dialogs. Without a video it stays in place, dimmed and not
// clickable; with one it lights up and pulses. Its label carries the gems it pays. The gems fly
// to its target when it has one, on the game screen to the header's counter, and the game
// screen's counters are refreshed once they have landed.
#include <string>

#include "screens/BreathVideoButton.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class DialogRewardAd : public BreathVideoButton {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kDimmedAlpha = 0.3f;

  explicit DialogRewardAd(RewardRequestSource source);

  // The label, with "{0}" for the gem count.
  void setTextFormat(std::string format) { textFormat_ = std::move(format); }
  engine::Text* text() const { return text_; }
  engine::Image* overlay() const { return overlay_; }

  void InitHandler(bool isLoaded) override;
  void ShowHandler() override;
  void HideHandler() override;
  void CreditBalance(int rewardGemCount) override;

  void OnCreate() override;

 protected:
  void OnGemsLanded() override;

 private:
  void Dim(bool dimmed);

  std::string textFormat_ = "+{0}";
  engine::Text* text_ = nullptr;
  engine::Image* overlay_ = nullptr;
};

}  // namespace tarvex
