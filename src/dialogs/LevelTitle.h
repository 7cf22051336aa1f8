#pragma once
// The title of a level dialog: the localized "Level" with the level's 1-based number, in capitals.
#include "engine/ui/Text.h"

namespace tarvex {

class LevelTitle {
 public:
  static void Show(engine::Text& title, int levelIndex);
};

}  // namespace tarvex
