/*
 * Checks Prefs, which keeps the play position, best moves, stars and unlocked levels under keys
 * made from mode, world and level. Calls that take no mode use the stored current one, so tests
 * set the position first and then look up the composed key in the store. Other tests put odd
 * values straight into the store to see what they read as.
 */
#include "StoreFixture.h"
#include "persistence/Prefs.h"

namespace tarvex {
namespace {

using testing::StoreFixture;

class PrefsTest : public StoreFixture {};

TEST_F(PrefsTest, FreshStoreDefaults) {
  EXPECT_EQ(Prefs::currentMode(), "Classic");
  EXPECT_EQ(Prefs::GetCurrentMode(), Level::LevelMode::Classic);
  EXPECT_EQ(Prefs::currentWorld(), 0);
  EXPECT_EQ(Prefs::currentLevel(), 0);
  EXPECT_EQ(Prefs::unlockedLevel(), 0);
  EXPECT_EQ(Prefs::bestMove(), -1);
  EXPECT_EQ(Prefs::GetNumStar(0, 0), 0);
  EXPECT_EQ(Prefs::GetCurrentNumStar(3, 7), 0);
  EXPECT_EQ(Prefs::continuePlayMode(), "Star");
  EXPECT_EQ(Prefs::continuePlayWorld(), 0);
  EXPECT_EQ(Prefs::continuePlayLevel(), 0);
  EXPECT_TRUE(Store().Keys().empty());
}

// A damaged or edited value reads within what the game can hold.
TEST_F(PrefsTest, StoredCountsAndPositionsReadWithinBounds) {
  const int huge = 2147483647;
  Store().SetInt("currentLevel", huge);
  Store().SetInt("currentWorld", -5);
  Store().SetInt("continue_play_level", -huge);
  Store().SetInt("unlocked_level_Classic_0", huge);
  // Levels run from 0 to 59 and unlocked counts from 0 to 60, so the same huge number reads as 59
  // here and 60 below.
  EXPECT_EQ(Prefs::currentLevel(), 59);
  EXPECT_EQ(Prefs::currentWorld(), 0);
  EXPECT_EQ(Prefs::continuePlayLevel(), 0);
  EXPECT_EQ(Prefs::unlockedLevel(), 60);
  Store().SetInt("num_star_Classic_0_59", huge);
  Store().SetInt("current_num_star_Classic_0_59", -1);
  // The lowest int. bestMove stops at -1, its value for no record, and not at 0.
  Store().SetInt("best_move_Classic_0_59", -huge - 1);
  EXPECT_EQ(Prefs::GetNumStar(0, 59), 3);
  EXPECT_EQ(Prefs::GetCurrentNumStar(0, 59), 0);
  EXPECT_EQ(Prefs::bestMove(), -1);
  EXPECT_TRUE(Warned("currentLevel"));
}

TEST_F(PrefsTest, KeysFollowModeWorldAndLevel) {
  Prefs::setCurrentMode("Rotation");
  Prefs::setCurrentWorld(2);
  Prefs::setCurrentLevel(17);
  Prefs::setBestMove(9);
  Prefs::setUnlockedLevel(18);
  Prefs::SetNumStar(2, 17, 3);
  Prefs::SetCurrentNumStar(2, 17, 1);
  Prefs::setContinuePlayMode("Rotation");
  EXPECT_EQ(Store().GetInt("best_move_Rotation_2_17"), 9);
  EXPECT_EQ(Store().GetInt("unlocked_level_Rotation_2"), 18);
  EXPECT_EQ(Store().GetInt("num_star_Rotation_2_17"), 3);
  EXPECT_EQ(Store().GetInt("current_num_star_Rotation_2_17"), 1);
  EXPECT_EQ(Prefs::GetUnlockedLevel("Rotation", 2), 18);
  EXPECT_EQ(Prefs::GetCurrentMode(), Level::LevelMode::Rotation);

  // Star records of two modes at the same place stay apart.
  Prefs::setCurrentMode("Moving");
  EXPECT_EQ(Prefs::GetNumStar(2, 17), 0);
  Prefs::SetNumStar(2, 17, 2);
  Prefs::setCurrentMode("Rotation");
  EXPECT_EQ(Prefs::GetNumStar(2, 17), 3);
}

TEST_F(PrefsTest, WorldUnlocking) {
  EXPECT_TRUE(Prefs::IsWorldUnlocked("Star", 0));
  EXPECT_FALSE(Prefs::IsWorldUnlocked("Star", 1));
  Prefs::UnlockWorld("Star", 1);
  EXPECT_TRUE(Prefs::IsWorldUnlocked("Star", 1));
  EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 1));
  // The key exists, but a 2 does not count as unlocked.
  Store().SetInt("unlock_world_Star_2", 2);
  EXPECT_FALSE(Prefs::IsWorldUnlocked("Star", 2));
}

TEST_F(PrefsTest, UnknownStoredModeFallsBackToClassic) {
  // Names must match exactly: neither lower case, nor an empty string, nor a number is accepted.
  for (const char* stored : {"star", "Bogus", "", "1"}) {
    SCOPED_TRACE(stored);
    warnings_.clear();
    Prefs::setCurrentMode(stored);
    EXPECT_EQ(Prefs::GetCurrentMode(), Level::LevelMode::Classic);
    EXPECT_TRUE(Warned("currentMode"));
  }
}

}  // namespace
}  // namespace tarvex
