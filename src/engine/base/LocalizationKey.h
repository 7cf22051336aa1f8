#pragma once
// Marks English texts as localisation keys where they are kept rather than shown (tables of
// names, texts picked by a switch); the lookup happens where they are shown.
// tools/check-localization collects every text marked here, so no table can miss one.
#include <initializer_list>
#include <string>
#include <vector>

namespace tarvex::engine {

constexpr const char* LocalizationKey(const char* english) { return english; }

inline std::vector<std::string> LocalizationKeys(std::initializer_list<const char*> english) {
  return {english.begin(), english.end()};
}

}  // namespace tarvex::engine
