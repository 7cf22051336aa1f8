#pragma once
// The level catalogue: worlds per mode and their names, loading a level position through the
// level map table, the install facts fixed on the first run, and unlock counts.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/level/Level.h"
#include "engine/base/Event.h"

namespace tarvex {

class Config {
 public:
  // level version -> mode -> global index (world * 60 + level) -> global index to load instead
  using LevelMapTable = std::map<std::string, std::map<Level::LevelMode, std::map<int, int>>>;

  static constexpr const char* defaultLevelVersion = "2.0";
  static constexpr const char* currentLevelVersion = "2.1";
  static constexpr const char* defaultVersion = "Unknown";
  static constexpr int defaultVersionCode = 0;

  // Fixes the install facts on the first run.
  static void Init();
  // Readies on workers the ciphers of what Init() decrypts, then of `moreKeys`, so the first
  // frames need not derive them (about a millisecond each).
  static void PrepareInBackground(const std::vector<std::string>& moreKeys = {});
  static std::string GetLevelVersion();
  static std::string GetInstallVersion();
  static int GetInstallVersionCode();

  static int GetWorldCount(Level::LevelMode mode);
  static int GetLevelCount() { return 60; }
  static std::string GetWorldName(Level::LevelMode mode, int world);

  // Parses `data` on a worker task, then publishes the whole table at once and calls
  // `onComplete` on that worker. Malformed text is logged and leaves positions unmapped, but
  // still completes, so the loading screen never waits forever.
  static void LoadLevelMapTable(std::string data, std::function<void()> onComplete);
  static bool LevelMapTableReady();
  static std::shared_ptr<const LevelMapTable> levelMapTable();

  // nullptr (and a log line naming the path) when the record is missing or malformed.
  static std::shared_ptr<Level> GetLevel(Level::LevelMode levelMode, int worldIndex, int levelIndex,
                                         bool contrast, const std::string& resourceDirectory);

  static int GetUnlockCount(Level::LevelMode mode);
  static int GetUnlockCount();
  static int GetAllUnlockLevelCount();

  static void UnlockLevel(Level::LevelMode mode, int level);
  static engine::Event<>& OnUnlockLevel();

 private:
  static std::string RecoverLevelVersion();
};

}  // namespace tarvex
