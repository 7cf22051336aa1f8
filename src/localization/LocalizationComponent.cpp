/*
 * Subscribes to language changes on creation, applies the current language on start through the
 * same OnLanguageChanged override that later changes use, and drops the subscription on
 * destruction.
 */
#include "localization/LocalizationComponent.h"

#include "localization/LocalizationController.h"

namespace tarvex {

LocalizationComponent::LocalizationComponent(std::string name) : engine::Node(std::move(name)) {
  SetIgnoreLayout(true);
}

void LocalizationComponent::OnCreate() {
  subscription_ = LocalizationController::OnLanguageChanged().Subscribe(
      [this](const LanguageInfo& info) { OnLanguageChanged(info); });
  OnAwake();
}

void LocalizationComponent::OnStart() { OnLanguageChanged(LocalizationController::GetLanguageInfo()); }

void LocalizationComponent::OnDestroy() { subscription_.Reset(); }

}  // namespace tarvex
