/*
 * Keeps one process-wide lookup function, which SetLocalizer replaces and Localize calls.
 */
#include "scene/header/Localize.h"

#include <utility>

namespace tarvex {

namespace {
std::function<std::string(const std::string&)>& Localizer() {
  // Built on first use, so it is ready even during static initialisation.
  static std::function<std::string(const std::string&)> localizer;
  return localizer;
}
}  // namespace

std::string Localize(const std::string& english) {
  return Localizer() ? Localizer()(english) : english;
}

void SetLocalizer(std::function<std::string(const std::string&)> localizer) {
  Localizer() = std::move(localizer);
}

}  // namespace tarvex
