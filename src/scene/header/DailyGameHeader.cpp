/*
 * Turns the world header into the daily challenge one: the constructor moves the inherited star
 * slots into a panel of their own and builds a goal panel that stays hidden until SetGoal is
 * called. Init picks the counters for a step-limited challenge. After that, SetCurrentMove
 * recolours the move count against targetMove_, which lives in the base class.
 */
#include "scene/header/DailyGameHeader.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "scene/header/Localize.h"

namespace tarvex {

DailyGameHeader::DailyGameHeader() {
  SetName("DailyGameHeader");
  // The star slots of the world header become the first star panel; the second stays empty.
  starContent1_ = Create<engine::Node>("StarContent1");
  for (engine::Node* star : GameHeader::StarTransforms()) star->SetParent(starContent1_, true);
  starContent2_ = Create<engine::Node>("StarContent2");
  starContent2_->SetActive(false);
  // The goal panel sits between the title and the star slots.
  auto* goalBack = Create<engine::Image>("DailyChallengeStarBack", "Art/Header/gem_region.svg");
  goalBack->SetSize({200, 84});
  goalBack->SetRaycastTarget(false);
  dailyChallengeStarBack_ = goalBack;
  dailyChallengeStarBack_->SetLocalPosition({120, 80});
  engine::Text* goalLabel = AddText(*dailyChallengeStarBack_, "LabelGoal", {150, 40}, 30, false,
                                    engine::Color{240, 207, 143, 255});
  goalLabel->SetLocalPosition({-38, 0});
  goalLabel->SetString(Localize("Goal"));
  textGoal_ =
      AddText(*dailyChallengeStarBack_, "TextGoal", {100, 50}, 40, true, engine::Color::White());
  textGoal_->SetLocalPosition({55, 0});
  dailyChallengeStarBack_->SetActive(false);
}

void DailyGameHeader::Init(Corvane::Strategy::ContrastStrategy::DailyChallengeType type) {
  // Other challenge types keep the panels as the constructor left them.
  if (type != Corvane::Strategy::ContrastStrategy::DailyChallengeType::StepLimit) return;
  SetContentEnable(1);
  starContent1_->SetActive(true);
  starContent2_->SetActive(false);
}

void DailyGameHeader::SetGoal(int targetMove) {
  dailyChallengeStarBack_->SetActive(true);
  // Only the text changes here; the colour test in SetCurrentMove reads targetMove_, which has its
  // own setter.
  textGoal_->SetString(fmt::format("{0}", targetMove));
}

void DailyGameHeader::SetCurrentMove(int value) {
  currentMove_ = value;
  textMove()->SetString(Number(value));
  // Reaching the target still counts as within it: with a target of 20, move 20 keeps
  // moveColors[0] and move 21 fades to moveColors[1].
  engine::Color to = targetMove_ < currentMove_ ? moveColors[1] : moveColors[0];
  // Two live tweens would both write the colour.
  if (colorAnimation_) colorAnimation_->Kill();
  // The tween may outlast the text, so its callbacks check a NodeRef first.
  engine::NodeRef<engine::Text> text(textMove());
  colorAnimation_ = engine::DOColor(
      *textMove(), [text] { return text ? text->TextColor() : engine::Color::White(); },
      [text](engine::Color c) {
        if (text) text->SetColor(c);
      },
      to, colorDuration);
  colorAnimation_->SetEase(engine::Ease::InOutSine);
}

void DailyGameHeader::UpdateRemainMoveText(const std::string& text) {
  GameHeader::UpdateRemainMoveText(text);
  // Reads remainMove_, not the string, so that field must be set before this call; a count equal
  // to lowRemain already gets the low colour.
  textRemain()->SetColor(remainMove_ > lowRemain ? engine::Color::White() : lowRemainColor);
}

}  // namespace tarvex
