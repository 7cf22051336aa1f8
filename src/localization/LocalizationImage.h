#pragma once
// Keeps a picture element showing the language's picture named `key`; a language without that
// picture leaves the element without one.
#include "engine/ui/Image.h"
#include "localization/LocalizationComponent.h"

namespace tarvex {

class LocalizationImage : public LocalizationComponent {
 public:
  LocalizationImage();
  static LocalizationImage& Bind(engine::Image& image, std::string key);

 protected:
  void OnAwake() override;
  void OnLanguageChanged(const LanguageInfo& info) override;

 private:
  engine::Image* image_ = nullptr;
};

}  // namespace tarvex
