#pragma once
// The few questions the game asks about the device. Every answer but the month name is worked
// out once per run and then served from a cache.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "services/device/SystemLanguageEx.h"

namespace tarvex {

class PlatformUtility {
 public:
  // Where the answers come from. The defaults ask the engine's device layer; tests and other
  // platforms replace them.
  struct Queries {
    // ISO 3166-1 code of the network's (or locale's) country; empty when there is none.
    std::function<std::string()> countryIso;
    // The engine's own language report, numbered like SystemLanguageEx; Unknown when it has none.
    std::function<SystemLanguageEx()> engineLanguage;
    // The device language's name in English ("French"); nullopt when there is none.
    std::function<std::optional<std::string>()> displayLanguage;
    std::function<int()> versionCode;
    // Screen size in pixels.
    std::function<engine::Vec2()> screenSize;
  };

  static std::string CountryCode();
  static SystemLanguageEx SystemLanguage();
  static int VersionCode();
  static engine::Vec2 CanvasSize();
  // Invariant-culture month name for month 1 to 12: "February", or "Feb" when not `fullName`.
  // Another month gives an empty text.
  static std::string GetMonthName(int month, bool fullName);

  // Replaces the sources and empties the caches.
  static void SetQueries(Queries queries);

 private:
  static std::string GetISOCountryCode();
  static SystemLanguageEx GetSystemLanguage();
  static int GetVersionCode();
  static engine::Vec2 GetCanvasSize();
};

}  // namespace tarvex
