#pragma once
// The text-style values LocalizationTextAdapter swaps per language.
#include "engine/base/Math.h"
#include "localization/LanguageInfo.h"
#include "localization/AdaptData.h"

namespace tarvex {

struct TextAdaptData : AdaptData {
  bool fontStyleBold = false;
  int fontSize = 48;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  LanguageInfo::TextAnchor alignment = LanguageInfo::TextAnchor::MiddleCenter;
  bool horizontalOverflowWrap = false;  // wrap at the box width, else one line
  bool resizeTextForBestFit = false;
  int resizeTextMaxSize = 0;
  int resizeTextMinSize = 10;
  engine::Color color = engine::Color::Black();
  bool raycastTarget = false;
};

}  // namespace tarvex
