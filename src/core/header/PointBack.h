#pragma once
// A decoration of the header's counter panel: the labels share one font size, the target pair
// sits a little higher, and each number takes the font size of its label.
#include <array>

#include "engine/runtime/Node.h"
#include "engine/ui/Text.h"

namespace tarvex {

class PointBack : public engine::Node {
 public:
  static constexpr float targetLift = 5;

  // Labels and numbers in the order moves, target, best.
  PointBack(std::array<engine::Text*, 3> labels, std::array<engine::Text*, 3> numbers);

  void OnStart() override;
  void OnUpdate(float dt) override;

 private:
  std::array<engine::NodeRef<engine::Text>, 3> labels_;
  std::array<engine::NodeRef<engine::Text>, 3> numbers_;
};

}  // namespace tarvex
