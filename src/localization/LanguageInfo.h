#pragma once
// One supported language: its display name, its language and the text alignment it reads in
// (upper right marks a right-to-left language).
#include <string>

#include "engine/ui/LayoutGroup.h"
#include "services/device/SystemLanguageEx.h"

namespace tarvex {

struct LanguageInfo {
  using TextAnchor = engine::LayoutGroup::Alignment;

  std::string name;
  SystemLanguageEx language = SystemLanguageEx::English;
  TextAnchor textAnchor = TextAnchor::UpperLeft;

  bool RightToLeft() const { return textAnchor == TextAnchor::UpperRight; }
};

}  // namespace tarvex
