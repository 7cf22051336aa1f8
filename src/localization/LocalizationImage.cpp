/*
 * Looks up the picture path for the stored key again on each language change and passes an empty
 * path when the lookup finds none.
 */
#include "localization/LocalizationImage.h"

#include "localization/LocalizationController.h"

namespace tarvex {

LocalizationImage::LocalizationImage() : LocalizationComponent("LocalizationImage") {}

LocalizationImage& LocalizationImage::Bind(engine::Image& image, std::string key) {
  auto* component = image.Create<LocalizationImage>();
  component->key_ = std::move(key);
  // Shows the picture at once; this needs image_ already set by OnAwake.
  component->OnLanguageChanged(LocalizationController::GetLanguageInfo());
  return *component;
}

void LocalizationImage::OnAwake() { image_ = dynamic_cast<engine::Image*>(Parent()); }

void LocalizationImage::OnLanguageChanged(const LanguageInfo&) {
  if (!image_) return;
  image_->SetPicture(LocalizationController::GetImage(key_, args_).value_or(""));
}

}  // namespace tarvex
