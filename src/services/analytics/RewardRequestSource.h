#pragma once
// What asked for a rewarded video. Every listener hears of every finished video and pays only
// for its own source.
namespace tarvex {

enum class RewardRequestSource {
  Unknown = 0,
  SelectLevel = 1,
  SelectWorld = 2,
  Board = 3,
  WinDialog = 4,
  FailDialog = 5,
  Shop1 = 6,
  Shop2 = 7,
  DailyReward = 8,
  Resurrect = 9,
};

}  // namespace tarvex
