/*
 * Tells the game about the machine it runs on and hands web addresses to the desktop. Locale
 * answers are read from the environment on each call and cut into language, territory and script
 * by Split, on which the country and language functions all rely. Screen size, the headless flag
 * and the list of opened addresses live in the current GameContext; the size stays 0 until
 * SetScreenSize is called.
 */
#include "engine/base/Device.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"

namespace tarvex::engine {

namespace {

struct DeviceState {
  int screenWidth = 0;
  int screenHeight = 0;
  bool headless = false;
  std::vector<std::string> openedUrls;
};

DeviceState& State() { return engine::GameContext::Current().Get<DeviceState>(); }

struct LocaleParts {
  std::string language;
  std::string territory;
  std::string script;  // from "@hans"-style modifiers or "zh-Hant"
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

bool AllAlpha(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
}

// language[_territory][.codeset][@modifier]; "-" is accepted as well as "_".
LocaleParts Split(const std::string& locale) {
  LocaleParts parts;
  // These locales name no language, so all parts stay empty; "C.UTF-8" is caught by the prefix
  // test.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
    return parts;
  }
  std::string rest = locale;
  if (auto at = rest.find('@'); at != std::string::npos) {
    // Any modifier lands in script, "@euro" included; only "hans" and "hant" are acted on later.
    // It is cut off first, so the codeset can then be dropped up to the end of the string.
    parts.script = Lower(rest.substr(at + 1));
    rest.resize(at);
  }
  if (auto dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
  auto sep = rest.find_first_of("_-");
  std::string language = rest.substr(0, sep);
  // Returns fresh empty parts, so a script taken from the modifier is dropped along with the bad
  // language.
  if (!AllAlpha(language) || language.size() < 2 || language.size() > 3) return {};
  parts.language = Lower(language);
  // Fields are told apart by length, not position: "zh-Hant-TW" gives script "hant" and territory
  // "TW". Others, such as "419", are skipped, and a script field replaces one from the modifier.
  while (sep != std::string::npos) {
    auto next = rest.find_first_of("_-", sep + 1);
    std::string field = rest.substr(sep + 1, next == std::string::npos ? next : next - sep - 1);
    if (field.size() == 4 && AllAlpha(field)) {
      parts.script = Lower(field);
    } else if (field.size() == 2 && AllAlpha(field)) {
      parts.territory = Upper(field);
    }
    sep = next;
  }
  return parts;
}

// Some languages appear under two codes, such as "he" and the older "iw", because either can occur
// in a locale. Keys are lower case, as Split delivers them.
const std::map<std::string, std::string>& LanguageNames() {
  static const std::map<std::string, std::string> names = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
      {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
      {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
      {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
      {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
      {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
      {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
      {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
      {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
      {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
      {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
      {"vi", "Vietnamese"},    {"hi", "Hindi"},
  };
  return names;
}

}  // namespace

std::string Device::LocaleName() {
  // The order is the POSIX precedence for messages, and an empty variable counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

std::string Device::CountryFromLocale(const std::string& locale) { return Split(locale).territory; }

std::string Device::LanguageFromLocale(const std::string& locale) { return Split(locale).language; }

std::string Device::LanguageNameFromLocale(const std::string& locale) {
  LocaleParts parts = Split(locale);
  // Chinese is kept out of the table because its name depends on script or territory:
  // "zh_TW.UTF-8" gives ChineseTraditional, while a bare "zh" stays "Chinese".
  if (parts.language == "zh") {
    if (parts.script == "hant" || parts.territory == "TW" || parts.territory == "HK" ||
        parts.territory == "MO") {
      return "ChineseTraditional";
    }
    if (parts.script == "hans" || parts.territory == "CN" || parts.territory == "SG") {
      return "ChineseSimplified";
    }
    return "Chinese";
  }
  auto it = LanguageNames().find(parts.language);
  // An empty language, as from the "C" locale, is not in the table and also gives "Unknown".
  return it == LanguageNames().end() ? "Unknown" : it->second;
}

std::string Device::Country() { return CountryFromLocale(LocaleName()); }
std::string Device::Language() { return LanguageFromLocale(LocaleName()); }
std::string Device::LanguageName() { return LanguageNameFromLocale(LocaleName()); }

int Device::VersionCode() { return TARVEX_VERSION_CODE; }
std::string Device::VersionName() { return TARVEX_VERSION_NAME; }
std::string Device::PackageName() { return "com.tarvex.ball"; }

void Device::SetScreenSize(int width, int height) {
  State().screenWidth = width;
  State().screenHeight = height;
}
int Device::ScreenWidth() { return State().screenWidth; }
int Device::ScreenHeight() { return State().screenHeight; }

void Device::SetHeadless(bool headless) { State().headless = headless; }
bool Device::Headless() { return State().headless; }

bool Device::OpenUrl(const std::string& url) {
  if (url.empty()) {
    Log::Warning("OpenUrl: empty address ignored");
    return false;
  }
  // Recorded before the later checks, so the list holds requested addresses, including ones that
  // are then refused or fail to open.
  State().openedUrls.push_back(url);
  // Reports success without starting a process, so callers take the same path as after a real
  // opening.
  if (State().headless) {
    Log::Info("OpenUrl (headless, not opened): {}", url);
    return true;
  }
  // The address is one argument of xdg-open; no shell ever sees it. A leading '-' could be read
  // as an option, so such addresses are refused.
  if (url.front() == '-') {
    Log::Warning("OpenUrl: refusing address starting with '-': {}", url);
    return false;
  }
  pid_t child = fork();
  if (child < 0) {
    Log::Error("OpenUrl: fork failed");
    return false;
  }
  if (child == 0) {
    // Detach through a grandchild so the game never has to reap the opener.
    if (fork() == 0) {
      char program[] = "xdg-open";
      std::string arg = url;
      char* argv[] = {program, arg.data(), nullptr};
      // Searches PATH and returns only on failure. _exit then ends the process without running the
      // exit handlers or flushing the stdio buffers copied from the game.
      execvp(program, argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Waits only for the intermediate child, which exits right after forking, so the game does not
  // block while the opener runs.
  waitpid(child, &status, 0);
  // Speaks for the intermediate child alone; the exit code of xdg-open itself is not seen here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Refers to the live list, so a later OpenUrl can change it and invalidate references to its
// elements.
const std::vector<std::string>& Device::OpenedUrls() { return State().openedUrls; }

}  // namespace tarvex::engine
