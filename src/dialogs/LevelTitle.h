#pragma once
// The title of a level dialog: the localized "Level" with the level's 1-based number, in capitals.
#include <string>

namespace tarvex {

class LevelTitle {
 public:
  static std::string Text(int levelIndex);
  // Capitals for the ASCII letters; other characters are left as they are.
  static std::string Upper(std::string text);
};

}  // namespace tarvex
