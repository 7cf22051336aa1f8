/*
 * Supplies the game configuration, parsed from the settings resource on first use and then kept in
 * the current GameContext.
 */
#include "persistence/ConfigController.h"

#include <optional>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace tarvex {
namespace {

struct State {
  std::optional<GameConfig> config;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

}  // namespace

const GameConfig& ConfigController::Config() {
  if (!S().config) {
    auto text = engine::Resources::LoadText(kSettingsResource);
    if (!text || !LoadSettings(*text)) {
      engine::Log::Error("ConfigController: no usable {}; using built-in defaults",
                         kSettingsResource);
      // Storing the defaults ends the search: later calls find a value and neither reload the
      // resource nor log again.
      S().config = GameConfig{};
    }
  }
  return *S().config;
}

bool ConfigController::LoadSettings(const std::string& settingsJson) {
  try {
    auto settings = DataSerialize::Json::parse(settingsJson);
    // A missing member or failed conversion throws before the assignment, so an earlier
    // configuration survives.
    S().config = settings.at("gameConfig").get<GameConfig>();
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error("ConfigController: bad \"gameConfig\" settings: {}", e.what());
    return false;
  }
}

}  // namespace tarvex
