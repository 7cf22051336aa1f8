#pragma once
// Every pop-up of the game by number; the number indexes the dialog controller's templates.
#include <cstdint>

namespace tarvex {

enum class DialogType : std::int32_t {
  PromoteQuit = 0,
  PromotePopup = 1,
  QuitGame = 2,
  Pause = 3,
  Settings = 4,
  YesNo = 5,
  Ok = 6,
  Shop = 7,
  InviteFriends = 8,
  RateGame = 9,
  Win = 10,
  SkipLevel = 12,
  Guide = 13,
  Failed = 14,
  DailyReward = 15,
  DailyChallenge = 16,
  ChallengeResult = 17,
  DailyChallengeDifficultySelect = 18,
  ItemGuide = 19,
};

}  // namespace tarvex
