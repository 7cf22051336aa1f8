/*
 * Copies a node's box into a set of values and writes such a set back to it. Mirrored sets are
 * taken from the node as it stands when the adapter is attached, one for each right-to-left
 * language. Reading and writing must agree on what each value means, above all the position and
 * the turn.
 */
#include "localization/LocalizationRectTransformAdapter.h"

namespace tarvex {

LocalizationRectTransformAdapter::LocalizationRectTransformAdapter(
    std::vector<RectTransformAdaptData> authored)
    : LocalizationAdapter("LocalizationRectTransformAdapter", std::move(authored)) {}

RectTransformAdaptData LocalizationRectTransformAdapter::Capture(engine::Node& node) {
  RectTransformAdaptData data;
  // SetAdaptData makes the same choice, so the value goes back through the setter matching its
  // getter.
  data.anchoredPosition = node.Anchor() ? node.AnchoredPosition() : node.LocalPosition();
  data.sizeDelta = node.Size();
  data.pivot = node.Pivot();
  data.eulerAngles = node.WorldRotation();
  data.localScale = node.LocalScale();
  return data;
}

LocalizationRectTransformAdapter& LocalizationRectTransformAdapter::MirrorForRightToLeft(
    engine::Node& node) {
  std::vector<RectTransformAdaptData> sets;
  for (const LanguageInfo& info : LocalizationController::languageInfos()) {
    if (!info.RightToLeft()) continue;
    RectTransformAdaptData data = Capture(node);
    data.language = info.language;
    // A node at x 40 with pivot 0.25 gets x -40 and pivot 0.75; y stays.
    data.anchoredPosition.x = -data.anchoredPosition.x;
    data.pivot.x = 1 - data.pivot.x;
    sets.push_back(data);
  }
  return *node.Create<LocalizationRectTransformAdapter>(std::move(sets));
}

void LocalizationRectTransformAdapter::OnAwake() { node_ = Parent(); }

RectTransformAdaptData LocalizationRectTransformAdapter::GetDefaultAdaptData() {
  return node_ ? Capture(*node_) : RectTransformAdaptData{};
}

void LocalizationRectTransformAdapter::SetAdaptData(const RectTransformAdaptData& data) {
  if (!node_) return;
  node_->SetSize(data.sizeDelta);
  node_->SetPivot(data.pivot);
  if (node_->Anchor())
    node_->SetAnchoredPosition(data.anchoredPosition);
  else
    node_->SetLocalPosition(data.anchoredPosition);
  // The turn is kept in world space: the parent's own turn is taken off.
  const float parentTurn = node_->Parent() ? node_->Parent()->WorldRotation() : 0;
  // A captured turn of 30 under a parent turned by 10 gives a local turn of 20.
  node_->SetLocalRotation(data.eulerAngles - parentTurn);
  node_->SetLocalScale(data.localScale);
}

}  // namespace tarvex
