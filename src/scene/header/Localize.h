#pragma once
// Visible texts of the game scene are looked up by their English wording. Until the language
// tables are wired in, the English text is the answer.
#include <functional>
#include <string>

#include "engine/base/LocalizationKey.h"

namespace tarvex {

std::string Localize(const std::string& english);
// Installs the lookup (the localization tables); an empty function restores plain English.
void SetLocalizer(std::function<std::string(const std::string&)> localizer);

}  // namespace tarvex
