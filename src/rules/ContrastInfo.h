/*
 * Holds the country, language and user type kept for a player and defines their JSON form, with
 * the user type written by name.
 */
#pragma once
// The stored variant assignment ("contrast_info"): written once for a new player, never changed.
#include <string>

#include "core/level/DataSerialize.h"
#include "services/device/SystemLanguageExtension.h"

namespace tarvex::Corvane::Strategy {

struct ContrastInfo {
  // Flags.
  enum class UserType26 { Normal = 0, UI = 1, Block = 2, Props = 4, ModeLock = 8 };

  std::string country;
  SystemLanguageEx language = SystemLanguageEx::Unknown;
  UserType26 userType26 = UserType26::Normal;

  bool operator==(const ContrastInfo&) const = default;
};

// Stored records depend on these names. Only single values have one; a combination such as UI with
// Props (5) has none.
TARVEX_JSON_ENUM(ContrastInfo::UserType26, {ContrastInfo::UserType26::Normal, "Normal"},
                 {ContrastInfo::UserType26::UI, "UI"}, {ContrastInfo::UserType26::Block, "Block"},
                 {ContrastInfo::UserType26::Props, "Props"},
                 {ContrastInfo::UserType26::ModeLock, "ModeLock"})
TARVEX_JSON_RECORD(ContrastInfo, country, language, userType26)

}  // namespace tarvex::Corvane::Strategy
