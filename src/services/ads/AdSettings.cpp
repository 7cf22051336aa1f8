/*
 * Assembles the ad settings in layers: built-in defaults, then the "ads" member of the settings
 * resource, then the command line. Load runs these steps in that order, so SetCommandLine must be
 * called before it to have an effect. The command line values are kept per game context. Bad
 * values in the resource are replaced one by one, while a bad override is dropped as a whole. The
 * seed is taken from the command line or its default, not from the resource.
 */
#include "services/ads/AdSettings.h"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "persistence/ConfigController.h"

namespace tarvex {
namespace {

struct State {
  std::optional<std::string> overrideText;
  std::optional<std::uint64_t> seed;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// The finite test also rejects NaN and infinity.
bool IsShare(double v) { return std::isfinite(v) && v >= 0 && v <= 1; }
bool IsSeconds(double v) { return std::isfinite(v) && v >= 0 && v <= 3600; }

// Reads member `key` of `ads` into `out` when present and valid; a bad value is logged and
// `fallback` taken instead.
template <typename T>
void Read(const nlohmann::json& ads, const char* key, bool (*valid)(double), T& out, T fallback) {
  if (!ads.contains(key)) {
    engine::Log::Warning("Ad settings: no \"{}\"; using {}", key, fallback);
    out = fallback;
    return;
  }
  const nlohmann::json& v = ads[key];
  // The type is tested first, so get<double>() is called only on a number and cannot throw on a
  // string or null.
  if (!v.is_number() || !valid(v.get<double>())) {
    engine::Log::Warning("Ad settings: \"{}\" is not a valid value ({}); using {}", key, v.dump(),
                         fallback);
    out = fallback;
    return;
  }
  out = static_cast<T>(v.get<double>());
}

}  // namespace

AdSettings AdSettings::Parse(const std::string& settingsJson) {
  AdSettings settings;
  // A second default instance supplies the fallback values, so they are defined only by the
  // struct's initialisers.
  const AdSettings none;
  nlohmann::json ads;
  try {
    auto root = nlohmann::json::parse(settingsJson);
    // If the text is unreadable or has no such member, ads stays null and the object test below
    // handles both cases.
    if (root.is_object() && root.contains("ads")) ads = root["ads"];
  } catch (const std::exception& e) {
    engine::Log::Error("Ad settings: unreadable settings: {}", e.what());
  }
  if (!ads.is_object()) {
    engine::Log::Warning("Ad settings: no \"ads\" member; no ads are filled");
    // The untouched defaults have a fill rate of 0.
    return settings;
  }
  Read(ads, "fillRate", IsShare, settings.fillRate, none.fillRate);
  Read(ads, "loadDelay", IsSeconds, settings.loadDelay, none.loadDelay);
  Read(ads, "interstitialSeconds", IsSeconds, settings.interstitialSeconds,
       none.interstitialSeconds);
  Read(ads, "videoSeconds", IsSeconds, settings.videoSeconds, none.videoSeconds);
  return settings;
}

bool AdSettings::ApplyOverride(const std::string& text, AdSettings& settings, std::string& error) {
  // Changes go to a copy that is assigned back only at the end, so an error in a later item also
  // discards the earlier ones.
  AdSettings result = settings;
  std::size_t start = 0;
  // For "fill=0.5,delay=2" the items start at 0 and 9, then start becomes 17, past the size of 16,
  // and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    if (item.empty()) {
      // An empty last item is accepted, so empty text and "fill=1," both pass; ",fill=1" and
      // "fill=1,,delay=2" fail.
      if (end == text.size()) break;
      error = "empty item in '" + text + "'";
      return false;
    }
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) {
      error = "'" + item + "' is not key=value";
      return false;
    }
    const std::string key = item.substr(0, eq);
    const std::string value = item.substr(eq + 1);
    double number = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be consumed, so "2s" is refused although it begins with a number.
    if (value.empty() || ec != std::errc() || ptr != value.data() + value.size()) {
      error = "'" + value + "' is not a number";
      return false;
    }
    if (key == "fill") {
      if (!IsShare(number)) {
        error = "fill must be between 0 and 1";
        return false;
      }
      result.fillRate = number;
    } else if (key == "delay" || key == "interstitial" || key == "video") {
      if (!IsSeconds(number)) {
        error = key + " must be between 0 and 3600 seconds";
        return false;
      }
      // Picks the field to write inside the copy. When a key is repeated, the last value wins.
      float& field = key == "delay"          ? result.loadDelay
                     : key == "interstitial" ? result.interstitialSeconds
                                             : result.videoSeconds;
      field = static_cast<float>(number);
    } else {
      error = "unknown key '" + key + "' (fill, delay, interstitial, video)";
      return false;
    }
  }
  settings = result;
  return true;
}

AdSettings AdSettings::Load() {
  auto text = engine::Resources::LoadText(ConfigController::kSettingsResource);
  // A resource that cannot be loaded is treated as an empty object, which leads to the defaults.
  AdSettings settings = Parse(text ? *text : std::string("{}"));
  if (S().overrideText) {
    std::string error;
    // On failure settings still holds the values from the resource.
    if (!ApplyOverride(*S().overrideText, settings, error))
      engine::Log::Error("Ad settings: --ads ignored: {}", error);
  }
  if (S().seed) settings.seed = *S().seed;
  return settings;
}

void AdSettings::SetCommandLine(std::optional<std::string> overrideText,
                                std::optional<std::uint64_t> seed) {
  S().overrideText = std::move(overrideText);
  S().seed = seed;
}

}  // namespace tarvex
