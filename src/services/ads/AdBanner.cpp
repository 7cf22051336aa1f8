/*
 * Lays out a tinted strip with a text label, anchored to the middle of its parent's bottom edge.
 */
#include "services/ads/AdBanner.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvex {

AdBanner::AdBanner() : engine::Node(kNodeName) {}

void AdBanner::OnCreate() {
  SetPivot({0.5f, 0});
  SetSize({1080, kHeight});
  SetAnchor({0.5f, 0});
  auto* strip = Create<engine::Image>("Strip", "Art/Dialogs/dim.svg");
  strip->SetStretch();
  strip->SetTint({24, 28, 44, 255});
  // Makes the strip a target for touches over its whole area.
  strip->SetRaycastTarget(true);
  auto* text = Create<engine::Text>("Label");
  engine::TextStyle style;
  style.size = 52;
  style.bold = true;
  text->SetStyle(style);
  text->SetColor({255, 214, 64, 255});
  text->SetSize({1000, kHeight - 20});
  // The origin is on the bottom edge, so half of 170 centres the label at 85.
  text->SetLocalPosition({0, kHeight / 2});
  text->SetString("TEST AD · banner");
}

}  // namespace tarvex
