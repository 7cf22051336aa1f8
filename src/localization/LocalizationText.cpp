/*
 * Looks up the key with its arguments, applies the letter case and puts the result on the parent
 * text element. Setters and language changes all end in the same refresh, which rebuilds the text
 * from the stored fields.
 */
#include "localization/LocalizationText.h"

#include "localization/LocalizationController.h"
#include "localization/TextCase.h"

namespace tarvex {

LocalizationText::LocalizationText() : LocalizationComponent("LocalizationText") {}

LocalizationText* LocalizationText::Of(engine::Text& text) {
  for (std::size_t i = 0; i < text.ChildCount(); ++i) {
    if (auto* found = dynamic_cast<LocalizationText*>(text.Child(i))) return found;
  }
  return nullptr;
}

LocalizationText& LocalizationText::Bind(engine::Text& text, std::string key,
                                         std::vector<std::string> args) {
  LocalizationText* component = Of(text);
  if (!component) component = text.Create<LocalizationText>();
  // The fields are set directly, so the new key is never formatted with the old arguments.
  component->key_ = std::move(key);
  component->args_ = std::move(args);
  component->Refresh();
  return *component;
}

void LocalizationText::ShowPlain(engine::Text& text, std::string plain) {
  // Without a key, Refresh returns early and a language change leaves the plain text alone.
  if (LocalizationText* component = Of(text)) component->key_.clear();
  text.SetString(std::move(plain));
  engine::TextStyle style = text.Style();
  // Direction flags left by an earlier translation would misplace plain text.
  if (style.visualOrder || style.rightToLeft) {
    style.visualOrder = style.rightToLeft = false;
    text.SetStyle(style);
  }
}

void LocalizationText::OnAwake() { text_ = dynamic_cast<engine::Text*>(Parent()); }

void LocalizationText::SetKey(std::string key) {
  key_ = std::move(key);
  Refresh();
}

void LocalizationText::SetArgs(std::vector<std::string> args) {
  args_ = std::move(args);
  Refresh();
}

void LocalizationText::setUpper(bool upper) {
  upper_ = upper;
  Refresh();
}

void LocalizationText::setLower(bool lower) {
  lower_ = lower;
  Refresh();
}

void LocalizationText::OnLanguageChanged(const LanguageInfo&) { Refresh(); }

void LocalizationText::Refresh() {
  if (!text_ || key_.empty()) return;
  std::string shown = LocalizationController::GetText(key_, args_);
  // Upper wins when both flags are set.
  if (upper_)
    shown = TextCase::Upper(shown);
  else if (lower_)
    shown = TextCase::Lower(shown);
  text_->SetString(std::move(shown));
  // Has to follow SetString, as it works on the text already in the element.
  LocalizationController::ProcessText(*text_);
  // Translations run longer than the English: a text with a box of its own shrinks to fit it.
  const engine::Vec2 box = text_->Size();
  // Size 48 may shrink to 24; once best fit is on, later refreshes keep its limits.
  if (!text_->BestFit() && box.x > 0 && box.y > 0)
    text_->SetBestFit(true, text_->Style().size / 2, text_->Style().size);
}

}  // namespace tarvex
