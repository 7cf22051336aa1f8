#pragma once
// Keeps a text element showing the text of `key` (with `args`) in the language in use.
#include "engine/base/LocalizationKey.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationComponent.h"
#include "localization/LocalizationController.h"

namespace tarvex {

class LocalizationText : public LocalizationComponent {
 public:
  LocalizationText();

  // The component on `text` (attached when it has none), showing `key` with `args` at once.
  static LocalizationText& Bind(engine::Text& text, std::string key,
                                std::vector<std::string> args = {});
  // The component on `text`, or null.
  static LocalizationText* Of(engine::Text& text);
  // Shows `plain` (a number, a sign) on `text`, which follows no key from now on.
  static void ShowPlain(engine::Text& text, std::string plain);

  void SetKey(std::string key);
  void SetArgs(std::vector<std::string> args);
  bool upper() const { return upper_; }
  void setUpper(bool upper);
  bool lower() const { return lower_; }
  void setLower(bool lower);

 protected:
  void OnAwake() override;
  void OnLanguageChanged(const LanguageInfo& info) override;

 private:
  void Refresh();

  engine::Text* text_ = nullptr;
  bool upper_ = false;
  bool lower_ = false;
};

}  // namespace tarvex
