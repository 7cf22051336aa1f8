#pragma once
// The player's position and progress in the level modes, stored in the clear. Modes appear in
// keys and in "currentMode" as member names; the star and best-move keys use the stored current
// mode.
#include <string>

#include "core/level/Level.h"

namespace tarvex {

class Prefs {
 public:
  static std::string currentMode();
  static void setCurrentMode(const std::string& mode);
  // The stored mode; a stored text that is not a member name is logged and read as Classic.
  static Level::LevelMode GetCurrentMode();
  static int currentWorld();
  static void setCurrentWorld(int world);
  static int currentLevel();
  static void setCurrentLevel(int level);

  static int GetUnlockedLevel(const std::string& mode, int world);
  static void SetUnlockedLevel(const std::string& mode, int world, int value);
  // For the current mode and world.
  static int unlockedLevel();
  static void setUnlockedLevel(int value);

  // -1 when the current level has not been completed yet.
  static int bestMove();
  static void setBestMove(int moves);

  static int GetNumStar(int world, int level);
  static void SetNumStar(int world, int level, int numStar);
  static int GetCurrentNumStar(int world, int level);
  static void SetCurrentNumStar(int world, int level, int numStar);

  static void UnlockWorld(const std::string& mode, int world);
  // World 0 is always open; others exactly when the stored value is 1.
  static bool IsWorldUnlocked(const std::string& mode, int world);

  static std::string continuePlayMode();
  static void setContinuePlayMode(const std::string& mode);
  static int continuePlayWorld();
  static void setContinuePlayWorld(int world);
  static int continuePlayLevel();
  static void setContinuePlayLevel(int level);
};

}  // namespace tarvex
