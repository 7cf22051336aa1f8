#pragma once
// The attribution tokens (the "analytics" member of Config/settings.json): the application token
// and one event token per level milestone. A token of the wrong form is logged and left out, so
// nothing is tracked under it.
#include <map>
#include <string>

namespace tarvex::Corvane::Manage {

struct AnalyticsSettings {
  static constexpr std::size_t kApplicationTokenLength = 12;
  static constexpr std::size_t kEventTokenLength = 6;

  std::string attributionToken;
  std::map<std::string, std::string> milestoneTokens;  // milestone name -> event token

  // From the whole settings text; what is missing or malformed is logged and left empty.
  static AnalyticsSettings Parse(const std::string& settingsJson);
  // From the shipped settings resource.
  static AnalyticsSettings Load();
};

}  // namespace tarvex::Corvane::Manage
