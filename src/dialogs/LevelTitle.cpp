/*
 * Turns a zero-based level index into the number shown: index 0 reads as level 1.
 */
#include "dialogs/LevelTitle.h"

#include <fmt/format.h>

#include "localization/LocalizationText.h"

namespace tarvex {

void LevelTitle::Show(engine::Text& title, int levelIndex) {
  LocalizationText::Bind(title, "Level {0}", {std::to_string(levelIndex + 1)}).setUpper(true);
}

}  // namespace tarvex
