#pragma once
// How the in-process ad network behaves: the share of loads that fill, the seconds a load takes
// to answer, and the lengths of its placeholder ads. Read from the "ads" member of
// Config/settings.json and overridden from the command line ("fill=0.5,delay=2"). Missing or
// invalid values fall back to no ads, with a log line.
#include <cstdint>
#include <optional>
#include <string>

namespace tarvex {

struct AdSettings {
  double fillRate = 0;
  float loadDelay = 2;
  float interstitialSeconds = 5;
  float videoSeconds = 15;
  std::uint64_t seed = 1;

  // The "ads" member of the whole settings text.
  static AdSettings Parse(const std::string& settingsJson);
  // Applies "key=value,..." (fill, delay, interstitial, video); false with `error` on bad text,
  // leaving `settings` as it was.
  static bool ApplyOverride(const std::string& text, AdSettings& settings, std::string& error);
  // The shipped settings with the command line's override and seed.
  static AdSettings Load();
  static void SetCommandLine(std::optional<std::string> overrideText,
                             std::optional<std::uint64_t> seed);
};

}  // namespace tarvex
