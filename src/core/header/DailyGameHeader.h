#pragma once
// The header of the daily challenge: moves against the day's limit, coloured as the limit
// nears, and the day's goal panel.
#include <array>

#include "core/header/DailyChallengeStarBack.h"
#include "core/header/GameHeader.h"
#include "rules/ContrastStrategy.h"

namespace tarvex {

class DailyGameHeader : public GameHeader {
 public:
  // The moves text within par and over par.
  static constexpr std::array<engine::Color, 2> moveColors{engine::Color{255, 255, 255, 255},
                                                           engine::Color{255, 107, 91, 255}};
  // The moves-left text at 3 and below.
  static constexpr engine::Color lowRemainColor{0x63, 0xff, 0x25, 255};
  static constexpr int lowRemain = 3;
  static constexpr float colorDuration = 0.25f;

  DailyGameHeader();

  void Init(Corvane::Strategy::ContrastStrategy::DailyChallengeType type);
  // The day's goal, shown on the goal panel.
  void SetGoal(int targetMove);
  void SetCurrentMove(int value) override;

  engine::Node* starContent1() const { return starContent1_; }
  engine::Node* starContent2() const { return starContent2_; }
  DailyChallengeStarBack* dailyChallengeStarBack() const { return dailyChallengeStarBack_; }
  engine::Text* textGoal() const { return dailyChallengeStarBack_->text(); }

 protected:
  void UpdateRemainMoveText(const std::string& text) override;

 private:
  engine::Node* starContent1_ = nullptr;
  engine::Node* starContent2_ = nullptr;
  DailyChallengeStarBack* dailyChallengeStarBack_ = nullptr;
  engine::TweenPtr colorAnimation_;
};

}  // namespace tarvex
