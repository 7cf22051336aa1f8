/*
 * Keeps three label and number pairs matched in size, holding them by NodeRef so that a text which
 * is gone is skipped. OnStart evens out the labels once; OnUpdate then copies sizes every frame,
 * so later label changes reach the numbers too.
 */
#include "core/header/PointBack.h"

#include <algorithm>

namespace tarvex {

PointBack::PointBack(std::array<engine::Text*, 3> labels, std::array<engine::Text*, 3> numbers)
    : engine::Node("PointBackDecoration") {
  SetSize({0, 0});
  for (int i = 0; i < 3; ++i) {
    labels_[i] = engine::NodeRef<engine::Text>(labels[i]);
    numbers_[i] = engine::NodeRef<engine::Text>(numbers[i]);
  }
}

void PointBack::OnStart() {
  // The labels are normalised to the smallest size among them, so none is larger than another.
  float size = 0;
  // Zero means no label seen yet: sizes 34, 30 and 34 give 30.
  for (auto& label : labels_) {
    if (label) size = size == 0 ? label->Style().size : std::min(size, label->Style().size);
  }
  for (auto& label : labels_) {
    if (label) label->SetFontSize(size);
  }
  for (engine::Text* lifted : {labels_[1].Get(), numbers_[1].Get()}) {
    if (lifted) lifted->SetLocalPosition(lifted->LocalPosition() + engine::Vec2{0, targetLift});
  }
}

void PointBack::OnUpdate(float /*dt*/) {
  for (int i = 0; i < 3; ++i) {
    if (labels_[i] && numbers_[i]) numbers_[i]->SetFontSize(labels_[i]->Style().size);
  }
}

}  // namespace tarvex
