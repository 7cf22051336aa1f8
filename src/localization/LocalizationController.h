#pragma once
// The language in use and its tables. It chooses the language at start-up, loads the language's
// text table ("Localization/Text/{Language}.json") and pictures ("Localization/Image/{Language}/"),
// answers text and picture requests, and tells subscribed elements when the language changes.
// Keys are the English wording; a key the language's table lacks (or a table that is missing or
// broken) falls back to the English table, and a key no table has reads "[Error]".
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/LocalizationKey.h"
#include "localization/LanguageInfo.h"

namespace tarvex {
namespace engine {
class Text;
}

class LocalizationController {
 public:
  static constexpr const char* kMissingText = "[Error]";
  static constexpr const char* kSuggestLanguageKey = "suggest_language";

  // The supported languages; the first is the default.
  static const std::vector<LanguageInfo>& languageInfos();
  static const LanguageInfo& GetLanguageInfo();
  static const LanguageInfo& DefaultLanguageInfo();

  // Start-up: the language a run asked for (tarvex play --language) is stored as the player's
  // choice first; then the suggested language is taken.
  static void Init();
  static void SetRequestedLanguage(std::optional<SystemLanguageEx> language);
  static SystemLanguageEx GetSuggestLanguage();
  // A language outside languageInfos becomes the default one.
  static void ChangeLanguage(SystemLanguageEx language);
  // The player's own choice: changes the language and stores it for the next runs.
  static void ChooseLanguage(SystemLanguageEx language);

  // The processed text of `key`, formatted with `values` ({n} takes the n-th) when there are
  // any; a translation whose placeholders do not match the values is shown unformatted.
  static std::string GetText(const std::string& key, const std::vector<std::string>& values = {});
  // The language's picture named `key` (formatted with `values`), as a picture path.
  static std::optional<std::string> GetImage(const std::string& key,
                                             const std::vector<std::string>& values = {});
  // After a text from GetText has been put into `text`: right-to-left text is stored with its
  // lines last first (see GetLanguageProcessedText), so its lines are put back in reading order
  // and the element is told to wrap it from the right.
  static void ProcessText(engine::Text& text);
  // Joins lines of texts from GetText (each already processed) in the order ProcessText expects.
  static std::string JoinLines(const std::vector<std::string>& lines);

  // Script processing with the placeholders kept intact: Arabic lines are shaped into display
  // order and joined last first.
  static std::string GetLanguageProcessedText(const std::string& text, SystemLanguageEx language);

  static engine::Event<const LanguageInfo&>& OnLanguageChanged();
};

}  // namespace tarvex
