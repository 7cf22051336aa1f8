/*
 * Declares a layout group that measures and places its children as a column, using their scaled
 * sizes.
 */
#pragma once
// Children stacked from top to bottom.
#include "engine/ui/LayoutGroup.h"

namespace tarvex::engine {

class VerticalLayout : public LayoutGroup {
 public:
  explicit VerticalLayout(std::string name = "VerticalLayout") : LayoutGroup(std::move(name)) {}
  float Spacing() const { return spacing_; }
  // Marks the layout dirty, so change the spacing through here rather than through spacing_.
  void SetSpacing(float spacing);

 protected:
  void Arrange(const std::vector<Node*>& children, Rect area) override;
  Vec2 ContentSize(const std::vector<Node*>& children) const override;

 private:
  float spacing_ = 0;
};

}  // namespace tarvex::engine
