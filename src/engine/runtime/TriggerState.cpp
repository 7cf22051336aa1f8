/*
 * Runs one named clip at a time on a target node. SetTrigger looks up the clip, kills the one
 * playing, and wraps the builder's tween in a sequence whose completion sets the end state and
 * raises onClipEnd.
 */
#include "engine/runtime/TriggerState.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex::engine {

TriggerState::TriggerState(Node& target) : target_(&target) {}

TriggerState::~TriggerState() {
  // The completion callback captures this, so the clip must not outlive the object.
  if (playing_) playing_->Kill();
}

void TriggerState::AddClip(const std::string& trigger, float length, ClipBuilder builder,
                           std::string endState) {
  clips_[trigger] = Clip{std::max(0.0f, length), std::move(builder), std::move(endState)};
}

void TriggerState::AddDialogClips(float length) {
  AddClip("show", length, [length](Node& n) {
    // Set as the clip is built, so the node is already small and transparent before the tweens
    // first render. The hide clip sets nothing and starts from the current look.
    n.SetLocalScale(0.75f);
    n.SetAlpha(0);
    auto s = Sequence::Create();
    TweenPtr grow = DOScale(n, 1.0f, length);
    grow->SetEase(Ease::OutBack);
    TweenPtr fade = DOFade(n, 1.0f, length);
    fade->SetEase(Ease::Linear);
    s->Append(grow).Join(fade);
    return s;
  });
  AddClip("hide", length, [length](Node& n) {
    auto s = Sequence::Create();
    TweenPtr shrink = DOScale(n, 0.75f, length);
    shrink->SetEase(Ease::InBack);
    TweenPtr fade = DOFade(n, 0.0f, length);
    fade->SetEase(Ease::Linear);
    s->Append(shrink).Join(fade);
    return s;
  });
}

float TriggerState::ClipLength(const std::string& trigger) const {
  auto it = clips_.find(trigger);
  return it == clips_.end() ? 0 : it->second.length;
}

void TriggerState::SetTrigger(const std::string& trigger) {
  auto it = clips_.find(trigger);
  if (it == clips_.end()) {
    Log::Warning("No animation clip for trigger '{}'", trigger);
    return;
  }
  Node* target = target_.Get();
  if (!target) return;
  if (playing_) playing_->Kill();
  state_ = trigger;
  // The clip always lasts its stated length, whatever the tweens inside it take.
  auto clip = Sequence::Create();
  // A builder may return null; the clip is then only the interval below.
  if (TweenPtr body = it->second.builder(*target)) clip->Insert(0, body);
  // A 0.2 s body in a 0.5 s clip gets 0.3 s of padding.
  if (clip->Duration(false) < it->second.length)
    clip->AppendInterval(it->second.length - clip->Duration(false));
  clip->SetLink(target);
  std::string name = trigger;
  clip->OnComplete([this, name, endState = it->second.endState] {
    // State and playing_ are settled before the event, so a listener can set the next trigger
    // without it being overwritten here.
    state_ = endState;
    playing_.reset();
    onClipEnd.Invoke(name);
  });
  playing_ = clip;
}

}  // namespace tarvex::engine
