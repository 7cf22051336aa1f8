#pragma once
// The right-to-left shaper: one line of Arabic in reading order becomes the same line in display
// order, its letters replaced by their joined presentation forms, so that a renderer drawing it
// left to right shows joined Arabic. Vowel marks are dropped; digits stay Western.
#include <string>

namespace tarvex {

class ArabicShaper {
 public:
  static std::string Shape(const std::string& line);
};

}  // namespace tarvex
