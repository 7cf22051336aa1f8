#pragma once
// Swaps a text element's style (size, spacing, alignment, best fit, colour ...) per language.
#include "engine/ui/Text.h"
#include "localization/LocalizationAdapter.h"
#include "localization/TextAdaptData.h"

namespace tarvex {

class LocalizationTextAdapter : public LocalizationAdapter<TextAdaptData> {
 public:
  explicit LocalizationTextAdapter(std::vector<TextAdaptData> authored = {});
  // The values of `text` as they are now, for authoring a set from them.
  static TextAdaptData Capture(engine::Text& text);
  // Attaches an adapter that aligns `text` to the other side (left and right swapped) in the
  // right-to-left languages.
  static LocalizationTextAdapter& MirrorForRightToLeft(engine::Text& text);

 protected:
  void OnAwake() override;
  TextAdaptData GetDefaultAdaptData() override;
  void SetAdaptData(const TextAdaptData& data) override;

 private:
  engine::Text* text_ = nullptr;
};

}  // namespace tarvex
