/*
 * Reads and writes progress straight through the default preferences store, with no copy kept in
 * memory, so a setter's value is what the next getter sees. Keys are assembled from a head, a
 * mode, a world and a level. Numeric positions and counts are brought into range when read,
 * whereas setters store what they are given. Star and best-move keys take the mode from the store,
 * so the current mode must be set before they are used.
 */
#include "persistence/Prefs.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/level/LevelCheck.h"

#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "persistence/Config.h"

namespace tarvex {
namespace {

engine::PrefsStore& Store() { return engine::PrefsStore::Default(); }

std::string UnlockedLevelKey(const std::string& mode, int world) {
  return fmt::format("unlocked_level_{}_{}", mode, world);
}
// Looks up the stored mode, world and level anew on each call. With "Classic", world 2 and level 5
// stored, the head "best_move_" gives "best_move_Classic_2_5".
std::string CurrentLevelKey(const char* head) {
  return fmt::format("{}{}_{}_{}", head, Prefs::currentMode(), Prefs::currentWorld(),
                     Prefs::currentLevel());
}
// World and level come from the caller but the mode from the store, so the same arguments name
// another key once the current mode changes.
std::string StarKey(const char* head, int world, int level) {
  return fmt::format("{}{}_{}_{}", head, Prefs::currentMode(), world, level);
}

// Worlds and levels far beyond any catalogue, far below any counter's limit.
constexpr int kMaxWorld = 999;
// Upper limit for both the best and the current star count of a level.
constexpr int kMaxStars = 3;

// A stored count or position read within what the game can hold: a damaged or edited value
// must not overflow a sum or drive a loop for minutes.
int Bounded(const std::string& key, int defaultValue, int lowest, int highest) {
  // The default passes through the same range check, so it must lie within lowest and highest or
  // an absent key would log a warning.
  int value = Store().GetInt(key, defaultValue);
  if (value >= lowest && value <= highest) return value;
  engine::Log::Warning("Stored \"{}\" is {}, outside {} to {}; read as {}", key, value, lowest,
                       highest, std::clamp(value, lowest, highest));
  // The stored value itself is left alone: a star count of 7 reads as 3, and logs again on the
  // next read.
  return std::clamp(value, lowest, highest);
}
// Level positions count from 0, so the highest is one below the level count. That count must be at
// least 1, because std::clamp requires a lower bound no greater than the upper.
int BoundedLevel(const std::string& key) {
  return Bounded(key, 0, 0, Config::GetLevelCount() - 1);
}

}  // namespace

std::string Prefs::currentMode() {
  return Store().GetString("currentMode", Level::ModeName(Level::LevelMode::Classic));
}
void Prefs::setCurrentMode(const std::string& mode) { Store().SetString("currentMode", mode); }

Level::LevelMode Prefs::GetCurrentMode() {
  std::string stored = currentMode();
  // The stored text is not replaced when it fails to parse; only the returned mode falls back.
  if (auto mode = Level::ParseMode(stored)) return *mode;
  engine::Log::Warning("Stored \"currentMode\" is \"{}\", not a mode; playing Classic", stored);
  return Level::LevelMode::Classic;
}

int Prefs::currentWorld() { return Bounded("currentWorld", 0, 0, kMaxWorld); }
void Prefs::setCurrentWorld(int world) { Store().SetInt("currentWorld", world); }
int Prefs::currentLevel() { return BoundedLevel("currentLevel"); }
void Prefs::setCurrentLevel(int level) { Store().SetInt("currentLevel", level); }

int Prefs::GetUnlockedLevel(const std::string& mode, int world) {
  // The limit here is the full level count, not one less as for a position.
  return Bounded(UnlockedLevelKey(mode, world), 0, 0, Config::GetLevelCount());
}
void Prefs::SetUnlockedLevel(const std::string& mode, int world, int value) {
  Store().SetInt(UnlockedLevelKey(mode, world), value);
}
int Prefs::unlockedLevel() { return GetUnlockedLevel(currentMode(), currentWorld()); }
void Prefs::setUnlockedLevel(int value) { SetUnlockedLevel(currentMode(), currentWorld(), value); }

int Prefs::bestMove() {
  // Here -1 is both the default and the lowest accepted value, so an uncompleted level reads as -1
  // without a warning.
  return Bounded(CurrentLevelKey("best_move_"), -1, -1, LevelCheck::kMaxMoves);
}
void Prefs::setBestMove(int moves) { Store().SetInt(CurrentLevelKey("best_move_"), moves); }

int Prefs::GetNumStar(int world, int level) {
  return Bounded(StarKey("num_star_", world, level), 0, 0, kMaxStars);
}
void Prefs::SetNumStar(int world, int level, int numStar) {
  Store().SetInt(StarKey("num_star_", world, level), numStar);
}
int Prefs::GetCurrentNumStar(int world, int level) {
  return Bounded(StarKey("current_num_star_", world, level), 0, 0, kMaxStars);
}
void Prefs::SetCurrentNumStar(int world, int level, int numStar) {
  Store().SetInt(StarKey("current_num_star_", world, level), numStar);
}

void Prefs::UnlockWorld(const std::string& mode, int world) {
  Store().SetInt(fmt::format("unlock_world_{}_{}", mode, world), 1);
}
bool Prefs::IsWorldUnlocked(const std::string& mode, int world) {
  // Answered before the store is consulted, so world 0 needs no unlock entry.
  if (world == 0) return true;
  return Store().GetInt(fmt::format("unlock_world_{}_{}", mode, world), 0) == 1;
}

// With nothing stored this gives Star, whereas currentMode gives Classic.
std::string Prefs::continuePlayMode() {
  return Store().GetString("continue_play_mode", Level::ModeName(Level::LevelMode::Star));
}
void Prefs::setContinuePlayMode(const std::string& mode) {
  Store().SetString("continue_play_mode", mode);
}
int Prefs::continuePlayWorld() { return Bounded("continue_play_world", 0, 0, kMaxWorld); }
void Prefs::setContinuePlayWorld(int world) { Store().SetInt("continue_play_world", world); }
int Prefs::continuePlayLevel() { return BoundedLevel("continue_play_level"); }
void Prefs::setContinuePlayLevel(int level) { Store().SetInt("continue_play_level", level); }

}  // namespace tarvex
