#pragma once
// Language names both ways: the member name of a language (its resource name), and the parse of
// an English language name into a language.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/level/DataSerialize.h"
#include "services/device/SystemLanguageEx.h"

namespace tarvex {

class SystemLanguageExtension {
 public:
  // Case-sensitive match against the member names ("Hindi" included). On failure `language`
  // is Unknown and the result false; an absent text fails.
  static bool TryParse(const std::optional<std::string>& name, SystemLanguageEx& language);
  // The member name; an out-of-range value gives "Unknown".
  static std::string_view Name(SystemLanguageEx language);
};

// Member names for the shared JSON routines: stored as numbers, or names with string enums.
std::span<const std::pair<SystemLanguageEx, std::string_view>> TarvexEnumNames(SystemLanguageEx);

template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0>
void to_json(J& j, SystemLanguageEx e) {
  json_detail::WriteEnum(j, e);
}
template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0>
void from_json(const J& j, SystemLanguageEx& e) {
  json_detail::ReadEnum(j, e);
}

}  // namespace tarvex
