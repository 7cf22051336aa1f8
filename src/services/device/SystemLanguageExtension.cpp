/*
 * Converts languages to and from names with one table, where a name's position is its enum value
 * plus one. TryParse searches the table, Name indexes it, and TarvexEnumNames hands the same rows
 * to the JSON routines as pairs. A new enum member needs its name at the matching position and the
 * array sizes raised to fit.
 */
#include "services/device/SystemLanguageExtension.h"

#include <array>

namespace tarvex {
namespace {

// Indexed by value + 1, so Hindi (-1) comes first.
constexpr std::array<std::string_view, 44> kNames = {
    "Hindi",
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

std::array<std::pair<SystemLanguageEx, std::string_view>, 44> MakeNamePairs() {
  std::array<std::pair<SystemLanguageEx, std::string_view>, 44> pairs;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // Undoes the table's offset: row 0 becomes -1 (Hindi), row 11 becomes 10 (English).
    pairs[i] = {static_cast<SystemLanguageEx>(static_cast<int>(i) - 1), kNames[i]};
  }
  return pairs;
}

}  // namespace

std::span<const std::pair<SystemLanguageEx, std::string_view>> TarvexEnumNames(SystemLanguageEx) {
  // Static because the returned span only points into the array. The unnamed parameter just
  // selects the overload.
  static const auto pairs = MakeNamePairs();
  return pairs;
}

bool SystemLanguageExtension::TryParse(const std::optional<std::string>& name,
                                       SystemLanguageEx& language) {
  language = SystemLanguageEx::Unknown;
  if (!name) return false;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The text "Unknown" matches its own row, so a true result can still carry Unknown.
    if (kNames[i] == *name) {
      language = static_cast<SystemLanguageEx>(static_cast<int>(i) - 1);
      return true;
    }
  }
  return false;
}

std::string_view SystemLanguageExtension::Name(SystemLanguageEx language) {
  int index = static_cast<int>(language) + 1;
  // Value 43 would give index 44, one past the last row.
  if (index < 0 || index >= static_cast<int>(kNames.size())) return "Unknown";
  return kNames[static_cast<std::size_t>(index)];
}

}  // namespace tarvex
