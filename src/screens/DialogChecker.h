#pragma once
// Dialogs the game screen may open by itself shortly after it starts: the rating request on a
// few chosen levels until the player has rated the game, the first-play tutorial of a mode, and
// the daily puzzle's guide until it has been read.
#include <functional>
#include <vector>

#include "engine/runtime/Node.h"

namespace tarvex {

class DialogChecker : public engine::Node {
 public:
  static constexpr float kDelay = 0.3f;

  DialogChecker();

  std::vector<int> showRateDialogLevels{8, 15, 30};
  // The tutorials' first-play check, run in the four level modes; the scene that has tutorials
  // sets it.
  std::function<void(DialogChecker&)> checkGuide;

  void ShowRateDialog();
  void ShowGuideDialog();

  void OnStart() override;
};

}  // namespace tarvex
