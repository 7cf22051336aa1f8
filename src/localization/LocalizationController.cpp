/*
 * Keeps the language in use with its text and image tables, and turns keys into texts ready for
 * display. ChangeLanguage is the hub: Init reaches it with the stored or device language,
 * ChooseLanguage with the player's pick, and it swaps both tables in the shared State before
 * announcing the change. GetText looks a key up, shapes Arabic around the numbered placeholders
 * and fills in the values last. Arabic of several lines leaves here with its last line first;
 * JoinLines keeps that order and ProcessText turns it back.
 */
#include "localization/LocalizationController.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/ui/Text.h"
#include "localization/ArabicShaper.h"
#include "persistence/CPlayerPrefs.h"
#include "services/device/PlatformUtility.h"
#include "services/device/SystemLanguageExtension.h"

namespace tarvex {
namespace {

using L = SystemLanguageEx;
using Anchor = LanguageInfo::TextAnchor;
using TextMap = std::map<std::string, std::string, std::less<>>;

constexpr const char* kEnteredHomeKey = "numof_enter_scene_Home";
// Between the marker's full stops (U+3002) a placeholder's number survives shaping and reordering.
constexpr const char* kProtected = "\u3002RegexReplacement$2\u3002";

struct State {
  // Empty until the first ChangeLanguage; until then the default language and the English table
  // answer.
  std::optional<LanguageInfo> current;
  TextMap textMap;
  std::map<std::string, std::string> imageMap;
  // The English table, read once: every other table falls back to it key by key.
  std::optional<TextMap> english;
  std::optional<SystemLanguageEx> requested;
  engine::Event<const LanguageInfo&> onLanguageChanged;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

std::string TablePath(SystemLanguageEx language) {
  return fmt::format("Localization/Text/{}.json", SystemLanguageExtension::Name(language));
}

// The table's string members. A missing table, one that is not a JSON object, or members that
// are not strings are logged in one line; what is left stands.
TextMap ReadTable(SystemLanguageEx language) {
  TextMap map;
  const std::string path = TablePath(language);
  // Tools and tests without a content folder have no tables: the keys are the English texts.
  if (engine::Resources::ContentRoot().empty()) return map;
  std::optional<std::string> text;
  if (engine::Resources::Exists(path)) text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning("Localization: no text table {}; its texts are English", path);
    return map;
  }
  // With exceptions off, malformed JSON parses to a discarded value, which is not an object, so it
  // ends in the same branch as a wrong top-level type.
  nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  if (!table.is_object()) {
    engine::Log::Warning("Localization: {} is not a JSON object of texts; its texts are English",
                         path);
    return map;
  }
  std::vector<std::string> bad;
  for (const auto& [key, value] : table.items()) {
    if (value.is_string())
      map.emplace(key, value.get<std::string>());
    else
      bad.push_back(key);
  }
  if (!bad.empty()) {
    engine::Log::Warning(
        "Localization: {} has {} texts that are not strings (first \"{}\"); they "
        "are English",
        path, bad.size(), bad.front());
  }
  return map;
}

const TextMap& EnglishTable() {
  State& s = S();
  // An empty result is kept too, so a missing English file is looked for and logged once, not at
  // every lookup.
  if (!s.english) s.english = ReadTable(L::English);
  return *s.english;
}

// Lays the language's table over a copy of the English one. English {a: Play, b: Shop} under
// French {a: Jouer} gives a = Jouer and b = Shop, so a failed read leaves plain English.
TextMap LoadTextMap(SystemLanguageEx language) {
  TextMap map = EnglishTable();
  if (language == L::English) return map;
  for (auto& [key, text] : ReadTable(language)) map[key] = std::move(text);
  return map;
}

std::map<std::string, std::string> LoadImageMap(SystemLanguageEx language) {
  std::map<std::string, std::string> map;
  const std::string folder =
      fmt::format("Localization/Image/{}", SystemLanguageExtension::Name(language));
  for (const std::string& path : engine::Resources::List(folder, ".svg")) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. The four characters cut
    // next are the extension: a/b/title.svg becomes title.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.size() - 4);
    map.emplace(name, path);  // the first of a name wins
  }
  return map;
}

std::string Format(const std::string& text, const std::vector<std::string>& values) {
  // Without values the text is not parsed, so its braces come through as they are.
  if (values.empty()) return text;
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  for (const std::string& v : values) args.push_back(v);
  // Asking for {1} with a single value throws, as does a numeric specifier, since all the values
  // are strings. The text is then returned unfilled.
  try {
    return fmt::vformat(text, args);
  } catch (const fmt::format_error& e) {
    engine::Log::Warning("Localization: cannot fill in \"{}\" ({})", text, e.what());
    return text;
  }
}

// Whether the text holds right-to-left letters (Arabic, its presentation forms). An English
// text standing in for a missing translation reads left to right even in Arabic.
bool HasRightToLeftLetters(const std::string& text) {
  // Walks bytes, not characters. UTF-8 continuation bytes lie in 80..BF, so none can pass for a
  // lead byte tested here; U+0628, for example, is D8 A8 and matches on its first byte.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xD8 && lead <= 0xDB) return true;  // U+0600..U+06FF
    if (lead == 0xEF && i + 2 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if ((next >= 0xAD && next <= 0xB7) || (next >= 0xB9 && next <= 0xBB))
        return true;  // FB50-FDFF, FE70-FEFF
    }
  }
  return false;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets a trailing newline yield a last empty line, and an empty text one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// The first entry doubles as the default, so English has to stay in front. ChangeLanguage accepts
// only languages listed here.
const std::vector<LanguageInfo>& LocalizationController::languageInfos() {
  static const std::vector<LanguageInfo> infos{
      {"English", L::English, Anchor::UpperLeft},
      {"Français", L::French, Anchor::UpperLeft},
      {"Deutsch", L::German, Anchor::UpperLeft},
      {"Español", L::Spanish, Anchor::UpperLeft},
      {"Português", L::Portuguese, Anchor::UpperLeft},
      {"Italiano", L::Italian, Anchor::UpperLeft},
      {"Nederlands", L::Dutch, Anchor::UpperLeft},
      {"Русский", L::Russian, Anchor::UpperLeft},
      {"Türkçe", L::Turkish, Anchor::UpperLeft},
      {"Bahasa Indonesia", L::Indonesian, Anchor::UpperLeft},
      {"Tiếng Việt", L::Vietnamese, Anchor::UpperLeft},
      {"العربية", L::Arabic, Anchor::UpperRight},
      {"ไทย", L::Thai, Anchor::UpperLeft},
      {"日本語", L::Japanese, Anchor::UpperLeft},
      {"한국어", L::Korean, Anchor::UpperLeft},
      {"简体中文", L::ChineseSimplified, Anchor::UpperLeft},
  };
  return infos;
}

const LanguageInfo& LocalizationController::DefaultLanguageInfo() {
  return languageInfos().front();
}

const LanguageInfo& LocalizationController::GetLanguageInfo() {
  return S().current ? *S().current : DefaultLanguageInfo();
}

void LocalizationController::SetRequestedLanguage(std::optional<SystemLanguageEx> language) {
  S().requested = language;
}

void LocalizationController::Init() {
  // Written to the preferences first, so GetSuggestLanguage returns it below and later runs keep
  // it. A request made after Init waits for the next Init.
  if (S().requested) {
    CPlayerPrefs::SetInt(kSuggestLanguageKey, static_cast<int>(*S().requested));
    CPlayerPrefs::Save();
  }
  ChangeLanguage(GetSuggestLanguage());
}

SystemLanguageEx LocalizationController::GetSuggestLanguage() {
  if (!CPlayerPrefs::HasKey(kSuggestLanguageKey)) {
    // A player from before languages came keeps the English they know.
    const L first = CPlayerPrefs::HasKey(kEnteredHomeKey) ? L::English : L::Unknown;
    CPlayerPrefs::SetInt(kSuggestLanguageKey, static_cast<int>(first));
    CPlayerPrefs::Save();
  }
  const int stored = CPlayerPrefs::GetInt(kSuggestLanguageKey, static_cast<int>(L::Unknown));
  // Unknown is a stored choice of its own: follow the device. It is resolved anew at each call, so
  // a changed device language takes effect until the player chooses one.
  if (stored == static_cast<int>(L::Unknown)) return PlatformUtility::SystemLanguage();
  return static_cast<L>(stored);
}

void LocalizationController::ChangeLanguage(SystemLanguageEx language) {
  const auto& infos = languageInfos();
  auto it = std::find_if(infos.begin(), infos.end(),
                         [language](const LanguageInfo& i) { return i.language == language; });
  State& s = S();
  s.current = it != infos.end() ? *it : DefaultLanguageInfo();
  s.textMap = LoadTextMap(s.current->language);
  s.imageMap = LoadImageMap(s.current->language);
  // Comes last because subscribers may ask for texts and images at once and must find the new
  // tables. It fires even when the language is the same as before.
  s.onLanguageChanged.Invoke(*s.current);
}

void LocalizationController::ChooseLanguage(SystemLanguageEx language) {
  ChangeLanguage(language);
  // Saves the language actually in use, not the argument: an unlisted one has already become the
  // default.
  CPlayerPrefs::SetInt(kSuggestLanguageKey, static_cast<int>(GetLanguageInfo().language));
  CPlayerPrefs::Save();
}

std::string LocalizationController::GetText(const std::string& key,
                                            const std::vector<std::string>& values) {
  // Before Init (tools, the first frames of start-up) the English table answers.
  const TextMap& map = S().current ? S().textMap : EnglishTable();
  auto it = map.find(key);
  const std::string* text = it != map.end() ? &it->second : nullptr;
  // Without any table (no content folder) the key is the English text.
  if (!text && EnglishTable().empty()) text = &key;
  if (!text) return kMissingText;
  // Values go in after shaping, so they appear exactly as passed; Arabic in a value is not shaped
  // here.
  return Format(GetLanguageProcessedText(*text, GetLanguageInfo().language), values);
}

std::optional<std::string> LocalizationController::GetImage(
    const std::string& key, const std::vector<std::string>& values) {
  // The key may be a pattern: title_{0} with the value 3 looks up title_3. Unlike texts, images
  // have no English fallback.
  auto it = S().imageMap.find(Format(key, values));
  if (it == S().imageMap.end()) return std::nullopt;
  return it->second;
}

std::string LocalizationController::GetLanguageProcessedText(const std::string& text,
                                                             SystemLanguageEx language) {
  static const std::regex placeholder(R"((\{)([0-9]+)(\}))");
  static const std::regex protectedPlaceholder("\u3002RegexReplacement([0-9]+)\u3002");
  std::string result = std::regex_replace(text, placeholder, kProtected);
  // Thai marks are placed by the shaper when the text is drawn; nothing to adjust here.
  if (language == L::Arabic && HasRightToLeftLetters(result)) {
    std::vector<std::string> lines;
    for (std::string& line : SplitLines(result)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Blank lines are dropped, so an Arabic text loses its empty spacing lines.
      if (!line.empty()) lines.push_back(ArabicShaper::Shape(line));
    }
    // Lines A, B leave as B, A; ProcessText reverses them again for display.
    std::reverse(lines.begin(), lines.end());
    result.clear();
    for (const std::string& line : lines) result += (result.empty() ? "" : "\n") + line;
  }
  return std::regex_replace(result, protectedPlaceholder, "{$1}");
}

std::string LocalizationController::JoinLines(const std::vector<std::string>& lines) {
  std::vector<std::string> ordered = lines;
  const bool rightToLeft = GetLanguageInfo().RightToLeft() &&
                           std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                             return HasRightToLeftLetters(l);
                           });
  // Each Arabic text may already hold its own lines last first, so the blocks are reversed to
  // match: "B\nA" and "D\nC" join as "D\nC\nB\nA", which ProcessText turns into A, B, C, D. One
  // line with Arabic letters is enough to reverse them all.
  if (rightToLeft) std::reverse(ordered.begin(), ordered.end());
  std::string joined;
  for (std::size_t i = 0; i < ordered.size(); ++i) joined += (i ? "\n" : "") + ordered[i];
  return joined;
}

void LocalizationController::ProcessText(engine::Text& text) {
  engine::TextStyle style = text.Style();
  const bool rightToLeft = GetLanguageInfo().RightToLeft() && HasRightToLeftLetters(text.String());
  // Undoes the last-line-first order. It works on whatever string the element holds, so it belongs
  // once after each new string; a second call would reverse the lines again.
  if (rightToLeft) {
    std::vector<std::string> lines = SplitLines(text.String());
    std::reverse(lines.begin(), lines.end());
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) shown += (i ? "\n" : "") + lines[i];
    text.SetString(std::move(shown));
  }
  // Runs for left-to-right texts too, so an element that showed Arabic loses both flags when its
  // language changes.
  if (style.visualOrder != rightToLeft || style.rightToLeft != rightToLeft) {
    style.visualOrder = rightToLeft;
    style.rightToLeft = rightToLeft;
    text.SetStyle(style);
  }
}

engine::Event<const LanguageInfo&>& LocalizationController::OnLanguageChanged() {
  return S().onLanguageChanged;
}

}  // namespace tarvex
