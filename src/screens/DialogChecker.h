#pragma once
// Dialogs the game screen may open by itself shortly after it starts: the rating request on a
// few chosen levels until the player has rated the game.
#include <vector>

#include "engine/runtime/Node.h"

namespace tarvex {

class DialogChecker : public engine::Node {
 public:
  static constexpr float kDelay = 0.3f;

  DialogChecker();

  std::vector<int> showRateDialogLevels{8, 15, 30};

  void ShowRateDialog();
  void ShowGuideDialog();

  void OnStart() override;
};

}  // namespace tarvex
