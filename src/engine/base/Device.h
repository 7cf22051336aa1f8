#pragma once
// Questions about the device: locale, version, screen, and handing a web or store address to
// the desktop. In headless mode addresses are recorded instead of opened.
#include <string>
#include <vector>

namespace tarvex::engine {

class Device {
 public:
  // From LC_ALL, else LC_MESSAGES, else LANG (the first one set and non-empty).
  static std::string LocaleName();
  // "fr_FR.UTF-8" -> "FR"; empty for "C", "POSIX", no territory or no locale.
  static std::string Country();
  // "fr_FR.UTF-8" -> "fr"; empty when unknown.
  static std::string Language();
  // The language's English name: "French", "ChineseSimplified" (zh_CN, zh_SG, zh_Hans),
  // "ChineseTraditional" (zh_TW, zh_HK, zh_MO, zh_Hant), "Chinese" (zh alone); "Unknown" when the
  // language is not known.
  static std::string LanguageName();
  static std::string CountryFromLocale(const std::string& locale);
  static std::string LanguageFromLocale(const std::string& locale);
  static std::string LanguageNameFromLocale(const std::string& locale);

  static int VersionCode();
  static std::string VersionName();
  static std::string PackageName();  // "com.tarvex.ball"

  static void SetScreenSize(int width, int height);
  static int ScreenWidth();
  static int ScreenHeight();

  // Headless: OpenUrl only records. Off by default.
  static void SetHeadless(bool headless);
  static bool Headless();
  // Starts `xdg-open` with the address as its only argument (no shell). Returns false when the
  // address is empty or the program could not be started.
  static bool OpenUrl(const std::string& url);
  // Every address passed to OpenUrl, in order.
  static const std::vector<std::string>& OpenedUrls();
};

}  // namespace tarvex::engine
