#include "dialogs/LevelTitle.h"

#include <fmt/format.h>

#include "scene/header/Localize.h"

namespace tarvex {

std::string LevelTitle::Text(int levelIndex) {
  return Upper(fmt::format(fmt::runtime(Localize("Level {0}")), levelIndex + 1));
}

std::string LevelTitle::Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace tarvex
