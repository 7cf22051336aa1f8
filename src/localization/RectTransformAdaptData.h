#pragma once
// The layout-box values LocalizationRectTransformAdapter swaps per language.
#include "engine/base/Math.h"
#include "localization/AdaptData.h"

namespace tarvex {

struct RectTransformAdaptData : AdaptData {
  engine::Vec2 anchoredPosition;  // the anchored offset, or the local position when unanchored
  engine::Vec2 sizeDelta;
  engine::Vec2 pivot{0.5f, 0.5f};
  float eulerAngles = 0;  // rotation in world space, degrees
  engine::Vec2 localScale{1, 1};
};

}  // namespace tarvex
