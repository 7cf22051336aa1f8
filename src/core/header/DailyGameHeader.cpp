/*
 * Adapts the world header to the daily challenge: the constructor regroups the inherited star
 * slots and adds a hidden goal panel, Init switches to the moves-left counters, and the overrides
 * colour the numbers. The move colour is worked out only when the current move is set, so
 * targetMove_ has to be in place before that.
 */
#include "core/header/DailyGameHeader.h"


#include "engine/runtime/NodeTweens.h"

namespace tarvex {

DailyGameHeader::DailyGameHeader() {
  SetName("DailyGameHeader");
  // The star slots of the world header become the first star panel; the second stays empty.
  starContent1_ = Create<engine::Node>("StarContent1");
  for (engine::Node* star : GameHeader::StarTransforms()) star->SetParent(starContent1_, true);
  starContent2_ = Create<engine::Node>("StarContent2");
  starContent2_->SetActive(false);
  // The goal panel sits between the title and the star slots.
  dailyChallengeStarBack_ = Create<DailyChallengeStarBack>();
  dailyChallengeStarBack_->SetLocalPosition({120, 80});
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
  dailyChallengeStarBack_->SetTargetMove(targetMove);
}

void DailyGameHeader::SetCurrentMove(int value) {
  currentMove_ = value;
  textMove()->SetString(Number(value));
  // Reaching the target is still within it: with a target of 10, move 10 fades to the first colour
  // and move 11 to the second.
  engine::Color to = targetMove_ < currentMove_ ? moveColors[1] : moveColors[0];
  if (colorAnimation_) colorAnimation_->Kill();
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
  // SetRemainMove stores remainMove_ before calling this, so the colour changes at once while the
  // digits follow mid-animation.
  textRemain()->SetColor(remainMove_ > lowRemain ? engine::Color::White() : lowRemainColor);
}

}  // namespace tarvex
