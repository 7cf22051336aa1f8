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
  dailyChallengeStarBack_ = Create<BoardPicture>(
      "DailyChallengeStarBack", "Art/Header/gem_region.svg", engine::Vec2{200, 84});
  dailyChallengeStarBack_->SetLocalPosition({120, 80});
  auto* goalLabel = dailyChallengeStarBack_->Create<HeaderText>(
      "LabelGoal", engine::Vec2{150, 40}, 30, false, engine::Color{240, 207, 143, 255});
  goalLabel->SetLocalPosition({-38, 0});
  goalLabel->SetText(Localize("Goal"));
  textGoal_ =
      dailyChallengeStarBack_->Create<HeaderText>("TextGoal", engine::Vec2{100, 50}, 40, true);
  textGoal_->SetLocalPosition({55, 0});
  dailyChallengeStarBack_->SetActive(false);
}

void DailyGameHeader::Init(Corvane::Strategy::ContrastStrategy::DailyChallengeType type) {
  if (type != Corvane::Strategy::ContrastStrategy::DailyChallengeType::StepLimit) return;
  SetContentEnable(1);
  starContent1_->SetActive(true);
  starContent2_->SetActive(false);
}

void DailyGameHeader::SetGoal(int targetMove) {
  dailyChallengeStarBack_->SetActive(true);
  textGoal_->SetText(fmt::format("{0}", targetMove));
}

void DailyGameHeader::SetCurrentMove(int value) {
  currentMove_ = value;
  textMove()->SetText(Number(value));
  engine::Color to = targetMove_ < currentMove_ ? moveColors[1] : moveColors[0];
  if (colorAnimation_) colorAnimation_->Kill();
  engine::NodeRef<HeaderText> text(textMove());
  colorAnimation_ = engine::DOColor(
      *textMove(), [text] { return text ? text->GetColor() : engine::Color::White(); },
      [text](engine::Color c) {
        if (text) text->SetColor(c);
      },
      to, colorDuration);
  colorAnimation_->SetEase(engine::Ease::InOutSine);
}

void DailyGameHeader::UpdateRemainMoveText(const std::string& text) {
  GameHeader::UpdateRemainMoveText(text);
  textRemain()->SetColor(remainMove_ > lowRemain ? engine::Color::White() : lowRemainColor);
}

}  // namespace tarvex
