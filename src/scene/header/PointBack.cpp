/*
 * Keeps three pairs of label and number matched in size: OnStart levels the labels and lifts the
 * middle pair, then OnUpdate copies each label's size to its number. The texts are held as
 * NodeRefs and checked before use.
 */
#include "scene/header/PointBack.h"

#include <algorithm>

namespace tarvex {

PointBack::PointBack(std::array<HeaderText*, 3> labels, std::array<HeaderText*, 3> numbers)
    : engine::Node("PointBackDecoration") {
  SetSize({0, 0});
  for (int i = 0; i < 3; ++i) {
    labels_[i] = engine::NodeRef<HeaderText>(labels[i]);
    numbers_[i] = engine::NodeRef<HeaderText>(numbers[i]);
  }
}

void PointBack::OnStart() {
  // The labels are normalised to the smallest size among them, so none is larger than another.
  float size = 0;
  for (auto& label : labels_) {
    // Zero stands for no size yet; sizes 40, 34 and 36 end as 34.
    if (label) size = size == 0 ? label->Style().size : std::min(size, label->Style().size);
  }
  for (auto& label : labels_) {
    if (label) label->Style().size = size;
  }
  // The lift is added to the current position, so a second run would raise the pair again.
  for (HeaderText* lifted : {labels_[1].Get(), numbers_[1].Get()}) {
    if (lifted) lifted->SetLocalPosition(lifted->LocalPosition() + engine::Vec2{0, targetLift});
  }
}

void PointBack::OnUpdate(float /*dt*/) {
  for (int i = 0; i < 3; ++i) {
    if (labels_[i] && numbers_[i]) numbers_[i]->Style().size = labels_[i]->Style().size;
  }
}

}  // namespace tarvex
