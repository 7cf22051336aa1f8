/*
 * Lines up a group's active children in a row at their own scaled sizes, aligning each one
 * vertically by itself; a new spacing takes effect at the next layout.
 */
#pragma once
// Children side by side from left to right.
#include "engine/ui/LayoutGroup.h"

namespace tarvex::engine {

class HorizontalLayout : public LayoutGroup {
 public:
  explicit HorizontalLayout(std::string name = "HorizontalLayout") : LayoutGroup(std::move(name)) {}
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);

 protected:
  void Arrange(const std::vector<Node*>& children, Rect area) override;
  Vec2 ContentSize(const std::vector<Node*>& children) const override;

 private:
  float spacing_ = 0;
};

}  // namespace tarvex::engine
