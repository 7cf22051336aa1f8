#pragma once
// Interface languages. The numbering from Afrikaans to Unknown matches the engine's own language
// report; Hindi was added later, below it. A language's name names its resources.
#include <cstdint>

namespace tarvex {

enum class SystemLanguageEx : std::int32_t {
  Hindi = -1,
  Afrikaans = 0,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,  // 10
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,  // 36
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,   // 40
  ChineseTraditional,  // 41
  Unknown,             // 42
};

}  // namespace tarvex
