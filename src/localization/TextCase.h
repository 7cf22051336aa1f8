#pragma once
// Upper and lower case for the scripts of the supported languages that have case (Latin with
// its accented letters, Greek, Cyrillic); other characters stay as they are.
#include <string>

namespace tarvex {

class TextCase {
 public:
  static std::string Upper(const std::string& utf8);
  static std::string Lower(const std::string& utf8);
};

}  // namespace tarvex
