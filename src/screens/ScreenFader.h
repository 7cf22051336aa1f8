#pragma once
// The full-screen fade of a scene. It starts covering the screen and fades in once its scene has
// loaded; scene changes fade out first. While it fades out (and until it has faded back in) an
// input blocker swallows every press.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Timer.h"
#include "engine/runtime/TriggerState.h"

namespace tarvex::engine {
class AsyncOperation;
}

namespace tarvex {

class ScreenFader : public engine::Node {
 public:
  static constexpr float DURATION = 0.2f;
  static constexpr const char* kOutState = "ScreenFader_Out";

  ScreenFader();
  ~ScreenFader() override;

  // The fader of the live scene, or null.
  static ScreenFader* Instance();

  void FadeOut(std::function<void()> onComplete);
  void FadeIn(std::function<void()> onComplete = {});
  // `sceneIndex` is already mapped to a build index.
  void GotoScene(int sceneIndex);
  void GotoSceneAsync(std::shared_ptr<engine::AsyncOperation> operation);

  // The animator's state: "ScreenFader_Out" while covering, the trigger name while a fade plays,
  // "Idle" once faded in.
  std::string State() const;
  bool IsBlockingInput() const;

  void OnCreate() override;
  void OnLateUpdate(float dt) override;
  void OnDestroy() override;
  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;

 private:
  void OnSceneLoaded();

  std::unique_ptr<engine::TriggerState> anim_;
  engine::Node* blocker_ = nullptr;
  bool covered_ = true;
  engine::Timer::Handle unblock_;  // a fade-in still to lift the blocker
  engine::Subscription sceneLoaded_;
};

}  // namespace tarvex
