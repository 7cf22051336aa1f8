#include "dialogs/LevelTitle.h"

#include <fmt/format.h>

#include "scene/header/Localize.h"

namespace tarvex {

std::string LevelTitle::Text(int levelIndex) {
  std::string format = Localize("Level");
  // A table without the number's place still shows the number after the word.
  if (format.find("{0}") == std::string::npos) format += " {0}";
  return Upper(fmt::format(fmt::runtime(format), levelIndex + 1));
}

std::string LevelTitle::Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace tarvex
