/*
 * Shows the goal as a plain number to the right of a localized "Goal" label on a gem-region
 * picture. The number's text is created in OnCreate, so SetTargetMove works only after that has
 * run.
 */
#include "core/header/DailyChallengeStarBack.h"

#include <fmt/format.h>

#include "core/header/GameHeader.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"

namespace tarvex {

DailyChallengeStarBack::DailyChallengeStarBack()
    : engine::Image("DailyChallengeStarBack", "Art/Header/gem_region.svg") {}

void DailyChallengeStarBack::OnCreate() {
  SetSize({200, 84});
  SetRaycastTarget(false);
  engine::Text* label = GameHeader::AddText(*this, "LabelGoal", {150, 40}, 30, false,
                                            engine::Color{240, 207, 143, 255});
  label->SetLocalPosition({-38, 0});
  LocalizationText::Bind(*label, "Goal");
  text_ = GameHeader::AddText(*this, "TextGoal", {100, 50}, 40, true, engine::Color::White());
  text_->SetLocalPosition({55, 0});
}

// Needs text_, which is null until OnCreate.
void DailyChallengeStarBack::SetTargetMove(int move) { text_->SetString(fmt::format("{0}", move)); }

}  // namespace tarvex
