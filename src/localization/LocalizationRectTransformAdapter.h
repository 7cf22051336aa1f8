#pragma once
// Swaps an element's layout box (place, size, pivot, turn, scale) per language.
#include "localization/LocalizationAdapter.h"
#include "localization/RectTransformAdaptData.h"

namespace tarvex {

class LocalizationRectTransformAdapter : public LocalizationAdapter<RectTransformAdaptData> {
 public:
  explicit LocalizationRectTransformAdapter(std::vector<RectTransformAdaptData> authored = {});
  static RectTransformAdaptData Capture(engine::Node& node);
  // Attaches an adapter that puts `node` (unanchored) on the other side of its parent's centre
  // line in the right-to-left languages.
  static LocalizationRectTransformAdapter& MirrorForRightToLeft(engine::Node& node);

 protected:
  void OnAwake() override;
  RectTransformAdaptData GetDefaultAdaptData() override;
  void SetAdaptData(const RectTransformAdaptData& data) override;

 private:
  engine::Node* node_ = nullptr;
};

}  // namespace tarvex
