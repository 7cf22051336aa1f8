#pragma once
// What asked for an interstitial; analytics reports it by name.
namespace tarvex {

enum class InterstitialRequestSource {
  Unknown = 0,
  WinDialog = 1,
  FailDialog = 2,
  AppFocus = 3,
  ChallengeResultDialog = 4,
};

}  // namespace tarvex
