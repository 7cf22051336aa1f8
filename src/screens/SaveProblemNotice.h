#pragma once
// Tells the player, once, that progress is not reaching the disk (a damaged file that could not
// be replaced, a full or read-only disk, another copy of the game). It waits for a scene with a
// banner, so a problem found during start-up is still told.
#include "engine/base/LocalizationKey.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class SaveProblemNotice : public engine::Node {
 public:
  static constexpr float kSeconds = 4.0f;
  static constexpr const char* kMessage = engine::LocalizationKey("Progress cannot be saved");

  SaveProblemNotice();
  void OnUpdate(float dt) override;
};

}  // namespace tarvex
