/*
 * Reads the attribution tokens out of the settings text and keeps only those of the right form.
 * Load fetches the text and hands it to Parse, which checks the tokens one by one, so a bad one
 * does not cost the others.
 */
#include "services/analytics/AnalyticsSettings.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "persistence/ConfigController.h"

namespace tarvex::Corvane::Manage {
namespace {

bool IsToken(const nlohmann::json& value, std::size_t length) {
  // The type is checked first because get_ref throws on a value that is not a string.
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  // The unsigned char parameter matters: islower and isdigit are undefined for negative values.
  return text.size() == length && std::all_of(text.begin(), text.end(), [](unsigned char c) {
           return std::islower(c) || std::isdigit(c);
         });
}

}  // namespace

AnalyticsSettings AnalyticsSettings::Parse(const std::string& settingsJson) {
  AnalyticsSettings settings;
  nlohmann::json analytics;
  try {
    auto root = nlohmann::json::parse(settingsJson);
    if (root.is_object() && root.contains("analytics")) analytics = root["analytics"];
  } catch (const std::exception& e) {
    engine::Log::Error("Analytics settings: unreadable settings: {}", e.what());
  }
  // Also reached after a parse error, since analytics is then still null.
  if (!analytics.is_object()) {
    engine::Log::Warning("Analytics settings: no \"analytics\" member; attribution is off");
    return settings;
  }
  // A missing member becomes null here and fails the token check, so the lookup below runs only
  // when the member exists.
  if (IsToken(analytics.value("attributionToken", nlohmann::json()), kApplicationTokenLength)) {
    settings.attributionToken = analytics["attributionToken"].get<std::string>();
  } else {
    engine::Log::Warning(
        "Analytics settings: \"attributionToken\" is not {} lowercase letters "
        "and digits; attribution is off",
        kApplicationTokenLength);
  }
  auto milestones = analytics.value("milestoneTokens", nlohmann::json::object());
  // A member of another type is treated as an empty list, so no milestone gets a token.
  if (!milestones.is_object()) milestones = nlohmann::json::object();
  for (const auto& [name, token] : milestones.items()) {
    if (IsToken(token, kEventTokenLength)) {
      settings.milestoneTokens[name] = token.get<std::string>();
    } else {
      engine::Log::Warning(
          "Analytics settings: the token of \"{}\" is not {} lowercase letters "
          "and digits; that milestone is not tracked",
          name, kEventTokenLength);
    }
  }
  return settings;
}

AnalyticsSettings AnalyticsSettings::Load() {
  auto text = engine::Resources::LoadText(ConfigController::kSettingsResource);
  // A missing resource is parsed as an empty object and ends in the same warning as a missing
  // member.
  return Parse(text ? *text : std::string("{}"));
}

}  // namespace tarvex::Corvane::Manage
