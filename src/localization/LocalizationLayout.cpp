/*
 * Compares the row's alignment with the language's anchor and, when they differ, takes the anchor
 * and reverses the items.
 */
#include "localization/LocalizationLayout.h"

#include <vector>

#include "localization/LocalizationController.h"

namespace tarvex {

LocalizationLayout::LocalizationLayout() : LocalizationComponent("LocalizationLayout") {}

LocalizationLayout& LocalizationLayout::Attach(engine::LayoutGroup& layout) {
  auto* component = layout.Create<LocalizationLayout>();
  component->OnLanguageChanged(LocalizationController::GetLanguageInfo());
  return *component;
}

void LocalizationLayout::OnAwake() { layout_ = dynamic_cast<engine::LayoutGroup*>(Parent()); }

void LocalizationLayout::OnLanguageChanged(const LanguageInfo& info) {
  // Equal alignment means the row already reads the right way, so a repeated call does not reverse
  // it back.
  if (!layout_ || layout_->ChildAlignment() == info.textAnchor) return;
  layout_->SetChildAlignment(info.textAnchor);
  std::vector<engine::Node*> items;
  for (std::size_t i = 0; i < layout_->ChildCount(); ++i) {
    // The component is itself a child and is left out; the list is complete before any move shifts
    // the indexes.
    if (layout_->Child(i) != this) items.push_back(layout_->Child(i));
  }
  // Each item in turn to the front reverses their order.
  for (engine::Node* item : items) item->SetAsFirstSibling();
  layout_->ForceLayout();
}

}  // namespace tarvex
