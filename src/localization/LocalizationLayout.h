#pragma once
// Mirrors a row (or grid) for the language's reading direction: when the layout's child
// alignment is not the language's text anchor, the alignment becomes the anchor and the
// children's order is reversed. Rows are authored with the default language's anchor.
#include "engine/ui/LayoutGroup.h"
#include "localization/LocalizationComponent.h"

namespace tarvex {

class LocalizationLayout : public LocalizationComponent {
 public:
  LocalizationLayout();
  static LocalizationLayout& Attach(engine::LayoutGroup& layout);

 protected:
  void OnAwake() override;
  void OnLanguageChanged(const LanguageInfo& info) override;

 private:
  engine::LayoutGroup* layout_ = nullptr;
};

}  // namespace tarvex
