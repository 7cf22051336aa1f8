#pragma once
// The second chance of a failed challenge run: a ten-second countdown over the board, during
// which the player may watch a rewarded video (when one was ready as the page opened) or pay gems
// to play the level again. Declining, or letting the clock run out, ends the run. Exactly one of
// the two outcomes runs, after the page has left the screen.
#include <functional>
#include <vector>

#include "dialogs/StagedPage.h"
#include "engine/base/Event.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Button;
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class InlineItemMessage;

class ChallengeResurrectPage : public StagedPage {
 public:
  static constexpr int clockCount = 10;
  static constexpr float kTick = 1.0f;

  ChallengeResurrectPage();

  void Init(std::function<void()> onClose, std::function<void()> onResurrect);
  void Show();
  void OnClickOk();
  void OnClickNo();
  // Hide, then the outcome.
  void Close();
  void Resurrect();
  void Hide(std::function<void()> action);

  int countdown() const { return countdown_; }
  // The countdown has started and has not been stopped.
  bool IsCountingDown() const;
  engine::Text* textCountDown() const { return textCountDown_; }
  engine::Text* textMessage() const { return textMessage_; }
  engine::Text* textGemCount() const { return textGemCount_; }
  engine::Node* contentGem() const { return contentGem_; }
  engine::Node* imageAd() const { return imageAd_; }
  bool isRewardLoaded() const { return isRewardLoaded_; }
  InlineItemMessage* item() const { return item_; }
  engine::Button* buttonOk() const { return buttonOk_; }
  engine::Button* buttonNo() const { return buttonNo_; }

  void OnCreate() override;

 private:
  void StartCountdown();
  void Tick();
  void ShowCount();
  void Finish(std::function<void()> outcome);

  engine::Node* groupBanner_ = nullptr;
  engine::Node* groupClock_ = nullptr;
  engine::Node* groupMessage_ = nullptr;
  engine::Node* groupButtonOk_ = nullptr;
  engine::Node* groupButtonNo_ = nullptr;
  engine::Text* textCountDown_ = nullptr;
  engine::Text* textMessage_ = nullptr;
  engine::Text* textGemCount_ = nullptr;
  InlineItemMessage* item_ = nullptr;
  engine::Node* contentGem_ = nullptr;
  engine::Node* imageAd_ = nullptr;
  engine::Button* buttonOk_ = nullptr;
  engine::Button* buttonNo_ = nullptr;

  std::function<void()> onClose_;
  std::function<void()> onResurrect_;
  engine::TweenPtr sequenceClock_;
  int countdown_ = clockCount;
  bool isRewardLoaded_ = false;
  bool dialogsOpen_ = false;
  bool finishing_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
