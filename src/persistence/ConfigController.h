#pragma once
// Carries the build's GameConfig, read from the resource Config/settings.json on first use.
#include <string>

#include "persistence/GameConfig.h"

namespace tarvex {

class ConfigController {
 public:
  static constexpr const char* kSettingsResource = "Config/settings.json";

  static const GameConfig& Config();
  // Reads the "gameConfig" member of the settings JSON. On a missing or malformed member the
  // error is logged, the defaults stay, and false is returned.
  static bool LoadSettings(const std::string& settingsJson);
};

}  // namespace tarvex
