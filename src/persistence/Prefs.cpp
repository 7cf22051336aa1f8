#include "persistence/Prefs.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"

namespace tarvex {
namespace {

engine::PrefsStore& Store() { return engine::PrefsStore::Default(); }

std::string UnlockedLevelKey(const std::string& mode, int world) {
  return fmt::format("unlocked_level_{}_{}", mode, world);
}
std::string CurrentLevelKey(const char* head) {
  return fmt::format("{}{}_{}_{}", head, Prefs::currentMode(), Prefs::currentWorld(),
                     Prefs::currentLevel());
}
std::string StarKey(const char* head, int world, int level) {
  return fmt::format("{}{}_{}_{}", head, Prefs::currentMode(), world, level);
}

}  // namespace

std::string Prefs::currentMode() {
  return Store().GetString("currentMode", Level::ModeName(Level::LevelMode::Classic));
}
void Prefs::setCurrentMode(const std::string& mode) { Store().SetString("currentMode", mode); }

Level::LevelMode Prefs::GetCurrentMode() {
  std::string stored = currentMode();
  if (auto mode = Level::ParseMode(stored)) return *mode;
  engine::Log::Warning("Stored \"currentMode\" is \"{}\", not a mode; playing Classic", stored);
  return Level::LevelMode::Classic;
}

int Prefs::currentWorld() { return Store().GetInt("currentWorld", 0); }
void Prefs::setCurrentWorld(int world) { Store().SetInt("currentWorld", world); }
int Prefs::currentLevel() { return Store().GetInt("currentLevel", 0); }
void Prefs::setCurrentLevel(int level) { Store().SetInt("currentLevel", level); }

int Prefs::GetUnlockedLevel(const std::string& mode, int world) {
  return Store().GetInt(UnlockedLevelKey(mode, world), 0);
}
void Prefs::SetUnlockedLevel(const std::string& mode, int world, int value) {
  Store().SetInt(UnlockedLevelKey(mode, world), value);
}
int Prefs::unlockedLevel() { return GetUnlockedLevel(currentMode(), currentWorld()); }
void Prefs::setUnlockedLevel(int value) { SetUnlockedLevel(currentMode(), currentWorld(), value); }

int Prefs::bestMove() { return Store().GetInt(CurrentLevelKey("best_move_"), -1); }
void Prefs::setBestMove(int moves) { Store().SetInt(CurrentLevelKey("best_move_"), moves); }

int Prefs::GetNumStar(int world, int level) {
  return Store().GetInt(StarKey("num_star_", world, level), 0);
}
void Prefs::SetNumStar(int world, int level, int numStar) {
  Store().SetInt(StarKey("num_star_", world, level), numStar);
}
int Prefs::GetCurrentNumStar(int world, int level) {
  return Store().GetInt(StarKey("current_num_star_", world, level), 0);
}
void Prefs::SetCurrentNumStar(int world, int level, int numStar) {
  Store().SetInt(StarKey("current_num_star_", world, level), numStar);
}

void Prefs::UnlockWorld(const std::string& mode, int world) {
  Store().SetInt(fmt::format("unlock_world_{}_{}", mode, world), 1);
}
bool Prefs::IsWorldUnlocked(const std::string& mode, int world) {
  if (world == 0) return true;
  return Store().GetInt(fmt::format("unlock_world_{}_{}", mode, world), 0) == 1;
}

std::string Prefs::continuePlayMode() {
  return Store().GetString("continue_play_mode", Level::ModeName(Level::LevelMode::Star));
}
void Prefs::setContinuePlayMode(const std::string& mode) {
  Store().SetString("continue_play_mode", mode);
}
int Prefs::continuePlayWorld() { return Store().GetInt("continue_play_world", 0); }
void Prefs::setContinuePlayWorld(int world) { Store().SetInt("continue_play_world", world); }
int Prefs::continuePlayLevel() { return Store().GetInt("continue_play_level", 0); }
void Prefs::setContinuePlayLevel(int level) { Store().SetInt("continue_play_level", level); }

}  // namespace tarvex
