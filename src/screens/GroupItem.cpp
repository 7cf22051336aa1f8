/*
 * Fades a group in and out, with an optional scale pop alongside. Init sets the starting state and
 * should come before listeners are added, since it clears both events. Show and Hide each stop the
 * running tweens first, so either may interrupt the other.
 */
#include "screens/GroupItem.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"

namespace tarvex {

GroupItem::GroupItem(std::string name) : engine::Node(std::move(name)) {}

void GroupItem::Init() {
  if (isDefaultHide) {
    SetInteractable(false);
    SetBlocksRaycasts(false);
    SetAlpha(0);
  }
  // The same scale Hide shrinks to, so the first pop starts like later ones.
  if (isPop) SetLocalScale(0.01f);
  // Listeners from an earlier use of the group are dropped.
  onShowComplete.Clear();
  onHideComplete.Clear();
}

void GroupItem::StopTweens() {
  if (fade_) fade_->Kill();
  if (scale_) scale_->Kill();
  fade_.reset();
  scale_.reset();
}

void GroupItem::Show() {
  SetInteractable(false);
  if (blocksRaycasts) SetBlocksRaycasts(true);
  StopTweens();
  const float d = isPop ? durationPop : duration;
  fade_ = engine::DOFade(*this, 1.0f, d);
  // Input waits for the full fade, while raycasts are blocked from the start.
  fade_->SetEase(ease).OnComplete([this] {
    if (interactable) SetInteractable(true);
    onShowComplete.Invoke();
  });
  if (isPop) {
    auto pop = engine::Sequence::Create();
    // With the defaults, 0.3 s growing to 1.1 and 0.1 s settling to 1.0, together as long as the
    // 0.4 s fade.
    engine::TweenPtr grow = engine::DOScale(*this, 1.1f, d * popFactor);
    grow->SetEase(ease);
    engine::TweenPtr settle = engine::DOScale(*this, 1.0f, d * (1 - popFactor));
    settle->SetEase(ease);
    pop->Append(grow).Append(settle);
    pop->SetLink(this);
    scale_ = pop;
  }
}

void GroupItem::Hide() {
  SetInteractable(false);
  // A group that blocks keeps blocking until it is gone.
  StopTweens();
  // Uses `duration` even for a pop, so fade and shrink end together.
  fade_ = engine::DOFade(*this, 0.0f, duration);
  fade_->SetEase(ease).OnComplete([this] {
    SetBlocksRaycasts(false);
    onHideComplete.Invoke();
  });
  if (isPop) {
    scale_ = engine::DOScale(*this, 0.01f, duration);
    scale_->SetEase(ease);
  }
}

}  // namespace tarvex
