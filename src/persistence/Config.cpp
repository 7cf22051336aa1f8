/*
 * Turns a mode, world and level position into a loaded level, and keeps the facts that stay fixed
 * for a player from the first run on. GetLevel remaps the position through a table that a worker
 * task parses and publishes under a mutex, then passes the result to DataManager. Which part of
 * the table applies depends on the stored level version, which GetValue writes when it is absent
 * and RecoverLevelVersion rebuilds when it no longer decodes. The table, its ready flag, the
 * remembered version and the unlock event share the State held by the current GameContext.
 */
#include "persistence/Config.h"

#include <array>
#include <mutex>
#include <vector>

#include "core/level/DataSerialize.h"
#include "engine/base/GameContext.h"
#include "engine/base/LocalizationKey.h"
#include "engine/base/Log.h"
#include "engine/base/Tasks.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"

namespace tarvex {
namespace {

using Mode = Level::LevelMode;

constexpr const char* kEnteredHomeKey = "numof_enter_scene_Home";
constexpr const char* kLevelVersionKey = "level_version";
constexpr const char* kInstallVersionKey = "install_version";
constexpr const char* kInstallVersionCodeKey = "install_version_code";

// A world's index is its position in these lists, so reordering a list renames worlds. Each list
// must be as long as its mode's entry in WorldCounts, for example 24 names for Star.
const std::map<Mode, std::vector<std::string>>& WorldNames() {
  static const std::map<Mode, std::vector<std::string>> names{
      {Mode::Classic, engine::LocalizationKeys(
                          {"Cosmic", "Galaxy", "Earth",    "Venus",  "Jupiter", "Mercury",   "Mars",
                           "Saturn", "Uranus", "Neptune",  "Pluto",  "Moon",    "Satellite", "Sun",
                           "Comet",  "Planet", "Aerolite", "Nebula", "Meteor",  "Aries"})},
      {Mode::Star, engine::LocalizationKeys(
                       {"Ocean",     "Sky",       "Desert",   "Forest",  "Prairie",  "Swamp",
                        "Hill",      "Island",    "Canyon",   "Pyramid", "Volcano",  "Basin",
                        "River",     "Continent", "Mountain", "Cliff",   "Cave",     "Lake",
                        "Waterfall", "Garden",    "Pond",     "Glacier", "Fountain", "Magma"})},
      {Mode::Rotation,
       engine::LocalizationKeys({"Clove", "Daisy", "Lavender", "Rose", "Tulip", "Lily", "Sunflower",
                                 "Geranium", "Peony", "Jasmine"})},
      {Mode::Moving, engine::LocalizationKeys({"Brave", "Lucky", "Clever", "Agile", "Cautious",
                                               "Stubborn", "Confident", "Generous"})},
  };
  return names;
}

const std::map<Mode, int>& WorldCounts() {
  static const std::map<Mode, int> counts{
      {Mode::Classic, 20}, {Mode::Star, 24}, {Mode::Rotation, 10}, {Mode::Moving, 8}};
  return counts;
}

constexpr std::array kAllModes{Mode::Classic, Mode::Star,  Mode::Rotation,
                               Mode::Moving,  Mode::Daily, Mode::Challenge};

// Readers copy the table pointer under tableMutex and then use the table without the lock, which
// works because a published table is const. tableReady says that loading has ended, not that a
// table exists: a failed parse sets it too.
struct State {
  std::mutex tableMutex;
  std::shared_ptr<const Config::LevelMapTable> table;
  std::atomic<bool> tableReady{false};
  engine::Event<> onUnlockLevel;
  // The level set this run has been playing, kept in case its stored value is damaged later.
  std::string levelVersion;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

// Players who reached the home screen before these keys existed get the old values.
std::string GetValue(const std::string& key, const std::string& defaultValue,
                     const std::string& currentValue) {
  // The choice is stored while the key is absent, so later calls give the same value even once the
  // home key appears. For the level version, a player without the home key gets 2.1 and one with
  // it gets 2.0.
  if (!CPlayerPrefs::HasKey(key)) {
    CPlayerPrefs::SetString(key,
                            CPlayerPrefs::HasKey(kEnteredHomeKey) ? defaultValue : currentValue);
  }
  return CPlayerPrefs::GetString(key, defaultValue);
}

int GetValue(const std::string& key, int defaultValue, int currentValue) {
  if (!CPlayerPrefs::HasKey(key)) {
    CPlayerPrefs::SetInt(key, CPlayerPrefs::HasKey(kEnteredHomeKey) ? defaultValue : currentValue);
  }
  return CPlayerPrefs::GetInt(key, defaultValue);
}

}  // namespace

void Config::PrepareInBackground(const std::vector<std::string>& moreKeys) {
  std::vector<std::string> keys{kLevelVersionKey, kInstallVersionKey, kInstallVersionCodeKey};
  keys.insert(keys.end(), moreKeys.begin(), moreKeys.end());
  CPlayerPrefs::PrepareInBackground(keys);
}

// The getters are called for what they store. The level version goes first because its recovery
// looks at the install keys, and the other two getters would fill in absent ones.
void Config::Init() {
  GetLevelVersion();
  GetInstallVersion();
  GetInstallVersionCode();
}

std::string Config::GetLevelVersion() {
  // Must be read before GetValue, which writes an absent key. Present before and absent after
  // means that the read met a damaged value.
  const bool stored = CPlayerPrefs::HasKey(kLevelVersionKey);
  std::string version = GetValue(kLevelVersionKey, defaultLevelVersion, currentLevelVersion);
  // A stored value that does not decode has just been moved aside; the map stays the player's.
  if (stored && !CPlayerPrefs::HasKey(kLevelVersionKey)) {
    // GetValue has fallen back to 2.0 here, which would move a 2.1 player to another map. Storing
    // the recovered version lets the next read succeed.
    version = RecoverLevelVersion();
    CPlayerPrefs::SetString(kLevelVersionKey, version);
    engine::Log::Warning("Stored level version is damaged; keeping level set {}", version);
  }
  S().levelVersion = version;
  return version;
}

// The level set this run plays; else the install facts tell it, since both were fixed on the
// same first run: a player from before they existed has the old set and no install version.
std::string Config::RecoverLevelVersion() {
  // Empty until GetLevelVersion has finished once, so damage met on the first call is settled by
  // the install keys.
  if (!S().levelVersion.empty()) return S().levelVersion;
  if (CPlayerPrefs::HasKey(kInstallVersionKey)) {
    std::string install = CPlayerPrefs::GetString(kInstallVersionKey, "");
    // Reading can itself remove a damaged key, so this second check tells a real value from the
    // fallback.
    if (CPlayerPrefs::HasKey(kInstallVersionKey)) {
      return install == defaultVersion ? defaultLevelVersion : currentLevelVersion;
    }
  }
  if (CPlayerPrefs::HasKey(kInstallVersionCodeKey)) {
    int code = CPlayerPrefs::GetInt(kInstallVersionCodeKey, defaultVersionCode);
    if (CPlayerPrefs::HasKey(kInstallVersionCodeKey)) {
      return code == defaultVersionCode ? defaultLevelVersion : currentLevelVersion;
    }
  }
  return currentLevelVersion;
}

std::string Config::GetInstallVersion() {
  return GetValue(kInstallVersionKey, defaultVersion, TARVEX_VERSION_NAME);
}

int Config::GetInstallVersionCode() {
  return GetValue(kInstallVersionCodeKey, defaultVersionCode, TARVEX_VERSION_CODE);
}

int Config::GetWorldCount(Level::LevelMode mode) {
  auto it = WorldCounts().find(mode);
  return it == WorldCounts().end() ? 0 : it->second;
}

std::string Config::GetWorldName(Level::LevelMode mode, int world) {
  auto it = WorldNames().find(mode);
  if (it == WorldNames().end() || world < 0 || world >= static_cast<int>(it->second.size())) {
    return "";
  }
  return it->second[static_cast<std::size_t>(world)];
}

void Config::LoadLevelMapTable(std::string data, std::function<void()> onComplete) {
  engine::Tasks::Run([data = std::move(data), onComplete = std::move(onComplete)] {
    // Parsing happens outside the lock, so readers wait just for the pointer swap. If it fails, a
    // table published earlier stays in place.
    std::shared_ptr<const LevelMapTable> parsed;
    try {
      parsed = std::make_shared<const LevelMapTable>(
          DataSerialize::Deserialize<LevelMapTable>(data, false));
    } catch (const std::exception& e) {
      engine::Log::Warning("Level map table is malformed ({}); levels load unmapped", e.what());
    }
    State& s = S();
    if (parsed) {
      std::lock_guard lock(s.tableMutex);
      s.table = std::move(parsed);
    }
    // Set after the table is stored, so whoever sees true also sees the new table, and before
    // onComplete, which may depend on it.
    s.tableReady = true;
    if (onComplete) onComplete();
  });
}

bool Config::LevelMapTableReady() { return S().tableReady; }

std::shared_ptr<const Config::LevelMapTable> Config::levelMapTable() {
  std::lock_guard lock(S().tableMutex);
  return S().table;
}

std::shared_ptr<Level> Config::GetLevel(Level::LevelMode levelMode, int worldIndex, int levelIndex,
                                        bool contrast, const std::string& resourceDirectory) {
  if (levelMode != Mode::Daily && levelMode != Mode::Challenge) {
    // World 2, level 5 becomes 2 * 60 + 5 = 125. If the table maps 125 to 61, the division below
    // gives world 1, level 1. A miss at any of the three lookups leaves the number as it was.
    int global = worldIndex * GetLevelCount() + levelIndex;
    if (auto table = levelMapTable()) {
      auto version = table->find(GetLevelVersion());
      if (version != table->end()) {
        auto mode = version->second.find(levelMode);
        if (mode != version->second.end()) {
          auto entry = mode->second.find(global);
          if (entry != mode->second.end()) global = entry->second;
        }
      }
    }
    worldIndex = global / GetLevelCount();
    levelIndex = global % GetLevelCount();
  }
  return DataManager::LoadLevel(levelMode, worldIndex, levelIndex, contrast, resourceDirectory);
}

int Config::GetUnlockCount(Level::LevelMode mode) {
  int total = 0;
  std::string name = Level::ModeName(mode);
  for (int world = 0; world < GetWorldCount(mode); ++world) {
    total += Prefs::GetUnlockedLevel(name, world);
  }
  return total;
}

// Daily and Challenge have no entry in WorldCounts, so their world loop never runs and they count
// as 0 here and in GetAllUnlockLevelCount.
int Config::GetUnlockCount() {
  int best = 0;
  for (Mode mode : kAllModes) best = std::max(best, GetUnlockCount(mode));
  return best;
}

int Config::GetAllUnlockLevelCount() {
  int total = 0;
  for (Mode mode : kAllModes) total += GetUnlockCount(mode);
  return total;
}

// The event carries no data, so listeners learn that an unlock happened but not which level it
// was.
void Config::UnlockLevel(Level::LevelMode, int) { S().onUnlockLevel.Invoke(); }

engine::Event<>& Config::OnUnlockLevel() { return S().onUnlockLevel; }

}  // namespace tarvex
