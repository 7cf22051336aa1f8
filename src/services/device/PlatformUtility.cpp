/*
 * Answers device questions through replaceable query functions and keeps the results in a State
 * reached through the current GameContext. The public getters forward to private ones that fill
 * their cache on first use. Each cache has its own mark for "not asked yet": an empty country, no
 * language, version 0, a near-zero canvas. A query that is not set gives a fallback instead of a
 * call.
 */
#include "services/device/PlatformUtility.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "engine/base/Device.h"
#include "engine/base/GameContext.h"
#include "services/device/SystemLanguageExtension.h"

namespace tarvex {
namespace {

PlatformUtility::Queries EngineQueries() {
  PlatformUtility::Queries q;
  q.countryIso = [] { return engine::Device::Country(); };
  // The desktop engine has no numbered language report; the locale's English name decides.
  q.engineLanguage = [] { return SystemLanguageEx::Unknown; };
  q.displayLanguage = []() -> std::optional<std::string> {
    std::string name = engine::Device::LanguageName();
    // TryParse rejects nullopt, so a device without a language name ends up as Unknown.
    if (name.empty()) return std::nullopt;
    return name;
  };
  q.versionCode = [] { return engine::Device::VersionCode(); };
  q.screenSize = [] {
    return engine::Vec2(static_cast<float>(engine::Device::ScreenWidth()),
                        static_cast<float>(engine::Device::ScreenHeight()));
  };
  return q;
}

struct State {
  PlatformUtility::Queries queries = EngineQueries();
  std::string countryCode;
  std::optional<SystemLanguageEx> systemLanguage;
  engine::Vec2 canvasSize;
  int versionCode = 0;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// Compares the squared length, so only vectors shorter than 0.00001 count as unset; a computed
// canvas is far larger.
bool IsUnset(engine::Vec2 v) { return v.x * v.x + v.y * v.y < 1e-10f; }

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::string PlatformUtility::CountryCode() { return GetISOCountryCode(); }
SystemLanguageEx PlatformUtility::SystemLanguage() { return GetSystemLanguage(); }
int PlatformUtility::VersionCode() { return GetVersionCode(); }
engine::Vec2 PlatformUtility::CanvasSize() { return GetCanvasSize(); }

std::string PlatformUtility::GetISOCountryCode() {
  State& s = S();
  if (s.countryCode.empty()) {
    s.countryCode = s.queries.countryIso ? s.queries.countryIso() : std::string();
    // The fallback also fills the cache, so a missing country is not asked for again. It is
    // uppercased below like a real code, so callers get "UNKNOWN".
    if (s.countryCode.empty()) s.countryCode = "unknown";
    for (char& c : s.countryCode)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s.countryCode;
}

SystemLanguageEx PlatformUtility::GetSystemLanguage() {
  State& s = S();
  if (!s.systemLanguage) {
    s.systemLanguage =
        s.queries.engineLanguage ? s.queries.engineLanguage() : SystemLanguageEx::Unknown;
    // The display name is consulted only when the engine reports Unknown. If the parse fails too,
    // Unknown stays cached and later calls do not retry.
    if (*s.systemLanguage == SystemLanguageEx::Unknown && s.queries.displayLanguage) {
      SystemLanguageEx parsed;
      if (SystemLanguageExtension::TryParse(s.queries.displayLanguage(), parsed)) {
        s.systemLanguage = parsed;
      }
    }
  }
  return *s.systemLanguage;
}

int PlatformUtility::GetVersionCode() {
  State& s = S();
  // Since 0 means not asked yet, a source that answers 0 is queried again on the next call.
  if (s.versionCode == 0 && s.queries.versionCode) s.versionCode = s.queries.versionCode();
  return s.versionCode;
}

engine::Vec2 PlatformUtility::GetCanvasSize() {
  State& s = S();
  if (!IsUnset(s.canvasSize)) return s.canvasSize;
  engine::Vec2 screen = s.queries.screenSize ? s.queries.screenSize() : engine::Vec2();
  if (screen.x <= 0 || screen.y <= 0) {
    // No screen yet (a backend not started): answer the 16:9 canvas and ask again next time.
    return {1080.0f, 1920.0f};
  }
  float aspect = screen.y / screen.x;
  // The canvas keeps the screen's aspect and grows one side from 1080x1920. A 1440x3200 screen has
  // aspect 2.22 and gives 1080x2400; a 1536x2048 one has aspect 1.33 and gives 1440x1920.
  if (aspect > 1.7777778f) {
    s.canvasSize = {1080.0f, aspect * 1080.0f};
  } else {
    s.canvasSize = {1920.0f / aspect, 1920.0f};
  }
  return s.canvasSize;
}

std::string PlatformUtility::GetMonthName(int month, bool fullName) {
  if (month < 1 || month > 12) return {};
  std::string_view name = kMonthNames[static_cast<std::size_t>(month - 1)];
  return std::string(fullName ? name : name.substr(0, 3));
}

void PlatformUtility::SetQueries(Queries queries) {
  // The fresh State briefly holds the engine's queries, but the next line replaces the whole set,
  // so a query the caller leaves empty uses its getter's fallback, not the engine.
  S() = State{};
  S().queries = std::move(queries);
}

}  // namespace tarvex
