#pragma once
// A group of elements that fades (and optionally pops) in and out as one.
#include "engine/base/Event.h"
#include "engine/runtime/Ease.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class GroupItem : public engine::Node {
 public:
  explicit GroupItem(std::string name = "GroupItem");

  bool blocksRaycasts = true;
  bool interactable = true;
  bool isPop = false;
  bool isDefaultHide = false;
  float duration = 0.25f;
  float durationPop = 0.4f;
  float popFactor = 0.75f;
  engine::Ease ease = engine::Ease::InOutSine;

  engine::Event<> onShowComplete;
  engine::Event<> onHideComplete;

  // The moment the pop reaches its largest size.
  float PopTimeInMax() const { return durationPop * popFactor; }

  void Init();
  void Show();
  void Hide();

 private:
  void StopTweens();

  engine::TweenPtr fade_;
  engine::TweenPtr scale_;
};

}  // namespace tarvex
