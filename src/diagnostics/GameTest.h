#pragma once
// Developer commands for trying the game out: they act on the real stored data, so they are only
// carried out in test mode (`tarvex play --test-mode`), which the shipped game never turns on.
#include <string>
#include <vector>

namespace tarvex {

class GameTest {
 public:
  static constexpr float kToastSeconds = 2;

  // The build's own version.
  static std::string Version();
  static bool TestMode();
  static void SetTestMode(bool on);

  static void ClearAllData();
  static void AddGem(int count);
  static void ClearGem();
  // Unlocks every level up to the 0-based overall level number `level` in the four level modes.
  static void UnlockLevel(int level);
  // The same with `levelsPerWorld` levels to a world; returns the highest overall level number
  // unlocked, or -1 when none.
  static int UnlockLevels(int level, int levelsPerWorld);
  // The languages the game can show, in order; the names the language list offers.
  static std::vector<std::string> SupportedLanguages();
  static int CurrentLanguage();
  static void ChangeLanguage(int index);
};

}  // namespace tarvex
