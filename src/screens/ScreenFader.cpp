/*
 * Covers the screen with a black rectangle whose opacity is the node's alpha, and blocks input
 * while scenes change. A scene change fades out first and only then loads or activates the scene;
 * the scene-loaded event then starts the fade back in. A child node that catches touches is
 * switched on and off separately from the fade.
 */
#include "screens/ScreenFader.h"

#include "engine/runtime/App.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Timer.h"

namespace tarvex {
namespace {
ScreenFader*& Current() {
  static ScreenFader* current = nullptr;
  return current;
}
}  // namespace

ScreenFader::ScreenFader() : engine::Node("ScreenFader") {}

ScreenFader::~ScreenFader() {
  if (Current() == this) Current() = nullptr;
}

ScreenFader* ScreenFader::Instance() { return Current(); }

void ScreenFader::OnCreate() {
  Current() = this;
  SetStretch();
  // Starts fully black, with the blocker in place.
  SetAlpha(1);
  blocker_ = Create<engine::Node>("InputBlocker");
  blocker_->SetStretch();
  blocker_->SetRaycastTarget(true);

  anim_ = std::make_unique<engine::TriggerState>(*this);
  anim_->AddClip(
      "fade_out", DURATION, [](Node& n) { return engine::DOFade(n, 1.0f, DURATION); }, kOutState);
  anim_->AddClip("fade_in", DURATION, [](Node& n) { return engine::DOFade(n, 0.0f, DURATION); });

  if (engine::App* app = engine::App::Instance())
    sceneLoaded_ = app->Scenes().onSceneLoaded.Subscribe([this](int) { OnSceneLoaded(); });
}

void ScreenFader::OnDestroy() {
  sceneLoaded_.Reset();
  if (Current() == this) Current() = nullptr;
}

void ScreenFader::OnLateUpdate(float) {
  // Dialogs and toasts are added to the scene later; the fade stays above them all.
  if (Parent() && SiblingIndex() != static_cast<int>(Parent()->ChildCount()) - 1)
    SetAsLastSibling();
}

void ScreenFader::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  if (alpha <= 0) return;
  // Adding 0.5 rounds to the nearest step: an alpha of 0.5 gives 128.
  g.FillRect(world, LocalRect(), {0, 0, 0, static_cast<uint8_t>(alpha * 255 + 0.5f)});
}

std::string ScreenFader::State() const {
  // With no clip running, the covered flag decides, so a finished fade-out still reports the out
  // state.
  if (covered_ && anim_->IsIdle()) return kOutState;
  return anim_->State();
}

bool ScreenFader::IsBlockingInput() const { return blocker_->ActiveSelf(); }

void ScreenFader::FadeOut(std::function<void()> onComplete) {
  covered_ = true;
  // An earlier FadeIn may still have its unblock timer pending; left alone, it would let input
  // through during this fade.
  unblock_.Cancel();
  anim_->SetTrigger("fade_out");
  blocker_->SetActive(true);
  engine::Timer::Schedule(this, DURATION, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
  covered_ = false;
  anim_->SetTrigger("fade_in");
  unblock_.Cancel();
  // Input stays blocked until the fade-in has run its full time. A second FadeIn restarts that
  // wait and drops the first one's callback.
  unblock_ = engine::Timer::Schedule(this, DURATION, [this, onComplete = std::move(onComplete)] {
    blocker_->SetActive(false);
    if (onComplete) onComplete();
  });
}

void ScreenFader::GotoScene(int sceneIndex) {
  FadeOut([sceneIndex] {
    if (engine::App* app = engine::App::Instance()) app->Scenes().LoadScene(sceneIndex);
  });
}

void ScreenFader::GotoSceneAsync(std::shared_ptr<engine::AsyncOperation> operation) {
  FadeOut([operation = std::move(operation)] {
    if (operation) operation->setAllowSceneActivation(true);
  });
}

void ScreenFader::OnSceneLoaded() {
  // A scene that loads while the fader isn't in the out state starts no fade.
  if (State() == kOutState) FadeIn();
}

}  // namespace tarvex
