#pragma once
// The short message banner of a scene. Messages wait in a queue and show one at a time; one that
// has waited more than 2 s by its turn is dropped, since it no longer answers what the player did.
#include <deque>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TriggerState.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class Toast : public engine::Node {
 public:
  struct AToast {
    std::string msg;
    float duration;
    float requestTime;
  };
  static constexpr float kMaxWait = 2.0f;
  static constexpr float kHideSeconds = 0.75f;
  static constexpr float kMaxTextWidth = 1000;
  static constexpr float kPadding = 30;

  Toast();
  ~Toast() override;

  static Toast* instance();
  // Through the scene's banner; ignored when the scene has none.
  static void ShowMessage(const std::string& msg, float duration);
  // Each message of any scene's banner as it comes on screen.
  static engine::Event<const std::string&>& onShown();

  void Enqueue(const std::string& msg, float duration);
  bool isShowing() const { return isShowing_; }
  std::size_t QueueCount() const { return queue_.size(); }
  engine::Image* backgroundTransform() const { return background_; }
  engine::Text* messageTransform() const { return message_; }

  void OnCreate() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  void ShowOldest();
  void Show(const AToast& toast);
  void Hide();
  void FitBackground();
  float Now() const;

  engine::Image* background_ = nullptr;
  engine::Text* message_ = nullptr;
  std::unique_ptr<engine::TriggerState> anim_;
  std::deque<AToast> queue_;
  bool isShowing_ = false;
  int fitFrame_ = -1;  // the frame after which the background is fitted to the text
};

}  // namespace tarvex
