/*
 * Stores and loads the plain preference values and reads level and config text from resources.
 * Named save and load pairs go through small helpers that build the full key with GetPrefKey and
 * then use the default PrefsStore, so a value is found again just when it is read with the same
 * key and heads. Several flags are held as the mere presence of a key and are switched by
 * CheckPrefKey. Resource loading joins directories and a name into a path, adds the .json ending,
 * and reports a missing resource as an empty optional or a null level. A separate catalogue lets
 * FindKey tell what kind of value a stored key holds.
 */
#include "persistence/DataManager.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/level/LevelCheck.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"

namespace tarvex::Corvane::Manage {
namespace {

using K = DataManager::ValueKind;
using Info = DataManager::KeyInfo;

// The int and string helpers below do not consult this table, so a new key has to be added here by
// hand for FindKey to recognise it. In a family entry the prefix and suffix enclose a variable
// part, and either may be empty. Some entries share a prefix and differ in their suffix, as the
// two "is_guide_" families do.
constexpr Info kCatalogue[] = {
    {"total_app_launch_day", "", false, K::Int},
    {"total_hint_use_count", "", false, K::Int},
    {"total_gem_in_video_count", "", false, K::Int},
    {"", "_unlock_level_count", true, K::Int},
    {"", "_collect_star_count", true, K::Int},
    {"hint_item_count", "", false, K::Int},
    {"guide_hint_item_count", "", false, K::Int},
    {"daily_reward_count", "", false, K::Int},
    {"show_daily_reward", "", false, K::Presence},
    {"contrast_info", "", false, K::Record},
    {"challenge_info", "", false, K::Record},
    {"daily_challenge_info", "", false, K::Record},
    {"achievement_info", "", false, K::Record},
    {"theme_info", "", false, K::Record},
    {"adjust_info", "", false, K::Record},
    {"strategy_time", "", false, K::Date},
    {"install_time", "", false, K::Date},
    {"launch_days", "", false, K::Record},
    {"daily_reward_time", "", false, K::Date},
    {"shop_ball_button_badge", "", false, K::Presence},
    {"force_show_interstitial", "", false, K::Presence},
    {"show_hint_free", "", false, K::Presence},
    {"show_guide_hint_free", "", false, K::Presence},
    {"show_hint_guide", "", false, K::Presence},
    {"show_guide_hint_guide", "", false, K::Presence},
    // Progress.
    {"currentMode", "", false, K::String},
    {"currentWorld", "", false, K::Int},
    {"currentLevel", "", false, K::Int},
    {"unlocked_level_", "", true, K::Int},
    {"best_move_", "", true, K::Int},
    {"num_star_", "", true, K::Int},
    {"current_num_star_", "", true, K::Int},
    {"unlock_world_", "", true, K::Int},
    {"continue_play_mode", "", false, K::String},
    {"continue_play_world", "", false, K::Int},
    {"continue_play_level", "", false, K::Int},
    // Level editor.
    {"level_editor_world_index", "", false, K::Int},
    {"level_editor_level_index", "", false, K::Int},
    {"level_editor_board_size", "", false, K::Int},
    {"level_editor_level_mode", "", false, K::Int},
    {"level_editor_move_count", "", false, K::String},
    {"level_editor_empty_rate", "", false, K::String},
    {"level_editor_fix_rate", "", false, K::String},
    {"level_editor_none_path_rate", "", false, K::String},
    // Through CPlayerPrefs.
    {"coins", "", false, K::EncryptedInt},
    {"coins_cache", "", false, K::EncryptedInt},
    {"level_version", "", false, K::EncryptedString},
    {"install_version", "", false, K::EncryptedString},
    {"install_version_code", "", false, K::EncryptedInt},
    {"numof_enter_scene_", "", true, K::EncryptedInt},
    {"enable_ads", "", false, K::EncryptedBool},
    {"show_ads_time", "", false, K::PlainDouble},
    {"rate_game", "", false, K::EncryptedBool},
    {"music_enabled", "", false, K::EncryptedBool},
    {"sound_enabled", "", false, K::EncryptedBool},
    {"suggest_language", "", false, K::EncryptedInt},
    {"is_guide_", "_shown", true, K::EncryptedBool},
    {"is_guide_", "_done", true, K::EncryptedBool},
    {"like_page_", "", true, K::EncryptedBool},
};

engine::PrefsStore& Store() { return engine::PrefsStore::Default(); }

constexpr const char* kTotalAppLaunchDay = "total_app_launch_day";
constexpr const char* kTotalHintUseCount = "total_hint_use_count";
constexpr const char* kTotalGemInVideoCount = "total_gem_in_video_count";
// This and the next name are saved with a mode head in front, such as
// "classic_unlock_level_count". The catalogue therefore lists them as families with an empty
// prefix and a suffix that starts with an underscore.
constexpr const char* kUnlockLevelCount = "unlock_level_count";
constexpr const char* kCollectStarCount = "collect_star_count";
constexpr const char* kHintItemCount = "hint_item_count";
constexpr const char* kGuideHintItemCount = "guide_hint_item_count";
constexpr const char* kDailyRewardCount = "daily_reward_count";
constexpr const char* kStrategyTime = "strategy_time";
constexpr const char* kInstallTime = "install_time";
constexpr const char* kLaunchDays = "launch_days";
constexpr const char* kDailyRewardTime = "daily_reward_time";
// These five keys are flags by presence: the 0 stored under them has no meaning, and loading asks
// just whether the key exists.
constexpr const char* kForceShowInterstitial = "force_show_interstitial";
constexpr const char* kShowHintFree = "show_hint_free";
constexpr const char* kShowGuideHintFree = "show_guide_hint_free";
constexpr const char* kShowHintGuide = "show_hint_guide";
constexpr const char* kShowGuideHintGuide = "show_guide_hint_guide";

}  // namespace

std::span<const DataManager::KeyInfo> DataManager::KeyCatalogue() { return kCatalogue; }

// Returns a pointer into the static catalogue, so the caller must not free it, or nullptr for an
// unknown key. Among families the first match in catalogue order wins.
const DataManager::KeyInfo* DataManager::FindKey(const std::string& storedKey) {
  // Exact keys win over families ("strategy_time" is not a family member of anything).
  for (const Info& info : kCatalogue) {
    if (!info.family && storedKey == info.prefix) return &info;
  }
  for (const Info& info : kCatalogue) {
    // The strict comparison demands at least one character between prefix and suffix. Without it
    // "is_guide_shown" would match, because its 14 characters let the 9 of "is_guide_" and the 6
    // of "_shown" share an underscore.
    if (info.family && storedKey.size() > info.prefix.size() + info.suffix.size() &&
        storedKey.starts_with(info.prefix) && storedKey.ends_with(info.suffix)) {
      return &info;
    }
  }
  return nullptr;
}

const std::map<Level::LevelMode, std::string>& DataManager::modeHead() {
  static const std::map<Level::LevelMode, std::string> heads{
      {Level::LevelMode::Classic, "classic"},   {Level::LevelMode::Star, "star"},
      {Level::LevelMode::Rotation, "rotation"}, {Level::LevelMode::Moving, "moving"},
      {Level::LevelMode::Daily, "daily"},
  };
  return heads;
}

// A mode without an entry gets empty heads, for which GetPrefKey returns the bare key. Changing a
// head string would orphan the counts already saved under it.
DataManager::Heads DataManager::ModeHeads(Level::LevelMode mode) {
  auto it = modeHead().find(mode);
  if (it == modeHead().end()) return {};
  return {it->second};
}

// Each head is followed by an underscore, in the order given: the key "collect_star_count" with
// the head "star" becomes "star_collect_star_count".
std::string DataManager::GetPrefKey(const std::string& key, const Heads& heads) {
  if (heads.empty()) return key;
  std::string composed;
  for (const std::string& head : heads) composed += head + "_";
  return composed + key;
}

bool DataManager::HasPrefKey(const std::string& key, const Heads& heads) {
  return Store().HasKey(GetPrefKey(key, heads));
}

// Writes 0 just when the key is absent, so a value that is already stored survives.
void DataManager::CreatePrefKey(const std::string& key, const Heads& heads) {
  std::string composed = GetPrefKey(key, heads);
  if (!Store().HasKey(composed)) Store().SetInt(composed, 0);
}

void DataManager::DeletePrefKey(const std::string& key, const Heads& heads) {
  Store().DeleteKey(GetPrefKey(key, heads));
}

void DataManager::SetPrefInt(const std::string& key, int value, const Heads& heads) {
  Store().SetInt(GetPrefKey(key, heads), value);
}

int DataManager::GetPrefInt(const std::string& key, int defaultValue, const Heads& heads) {
  return Store().GetInt(GetPrefKey(key, heads), defaultValue);
}

void DataManager::SetPrefString(const std::string& key, const std::string& value,
                                const Heads& heads) {
  Store().SetString(GetPrefKey(key, heads), value);
}

std::string DataManager::GetPrefString(const std::string& key, const std::string& defaultValue,
                                       const Heads& heads) {
  return Store().GetString(GetPrefKey(key, heads), defaultValue);
}

// Returns whether the key's presence equals keyHas. With reverse set, a match also flips the
// state, deleting a present key or creating an absent one with 0; a mismatch changes nothing. The
// result describes the state before the flip.
bool DataManager::CheckPrefKey(const std::string& key, bool keyHas, bool reverse,
                               const Heads& heads) {
  std::string composed = GetPrefKey(key, heads);
  bool found = Store().HasKey(composed);
  bool result = found == keyHas;
  if (result && reverse) {
    if (found) {
      Store().DeleteKey(composed);
    } else {
      Store().SetInt(composed, 0);
    }
  }
  return result;
}

// Directories are joined outermost first, so "a" and "b" with the name "c" give "a/b/c". The
// result has no file ending; the loaders add it.
std::string DataManager::GetPath(const std::string& name,
                                 const std::vector<std::string>& directorys) {
  if (directorys.empty()) return name;
  std::string path;
  for (const std::string& directory : directorys) path += directory + "/";
  return path + name;
}

std::optional<std::string> DataManager::LoadResourceText(
    const std::string& name, const std::vector<std::string>& directorys) {
  std::string path = GetPath(name, directorys);
  auto text = engine::Resources::LoadText(path + ".json");
  if (!text) engine::Log::Warning("Resource {} is missing", path);
  return text;
}

void DataManager::LoadResourceTextAsync(const std::string& name,
                                        const std::vector<std::string>& directorys,
                                        std::function<void(std::optional<std::string>)> onLoaded) {
  std::string path = GetPath(name, directorys);
  // The path and callback are captured by value because the load may finish after this function
  // has returned. The callback also runs for a missing resource, with an empty optional, so it has
  // to handle that case, and it must not be an empty function.
  engine::Resources::LoadTextAsync(
      path + ".json", [path, onLoaded = std::move(onLoaded)](std::optional<std::string> text) {
        if (!text) engine::Log::Warning("Resource {} is missing", path);
        onLoaded(std::move(text));
      });
}

// Returns nullptr both when the record cannot be loaded and when LevelCheck finds a problem, so
// callers need a single check. The indices are used as given; Config::GetLevel does the remapping
// before it calls this.
std::shared_ptr<Level> DataManager::LoadLevel(Level::LevelMode levelMode, int worldIndex,
                                              int levelIndex, bool contrast,
                                              const std::string& resourceDirectory) {
  // The patterns are constants passed at run time, so the compiler does not check them against
  // their arguments. Changing one means checking the argument order here: mode name, then world.
  std::string world =
      fmt::format(fmt::runtime(ResourceDirectorys::level), Level::ModeName(levelMode), worldIndex);
  std::vector<std::string> directorys;
  // The contrast directory has to come first, since it is the outer folder that holds the world
  // folders. Without contrast, resourceDirectory is ignored.
  if (contrast) directorys.push_back(resourceDirectory);
  directorys.push_back(world);
  auto level =
      LoadResource<Level>(fmt::format(fmt::runtime(Resources::levelName), levelIndex), directorys);
  if (!level) return nullptr;
  if (auto problem = LevelCheck::Problem(*level)) {
    engine::Log::Error("Level {} of {} cannot be played: {}", levelIndex, world, *problem);
    return nullptr;
  }
  // The level is moved out of the loaded result, so nothing may read that result after this point.
  return std::make_shared<Level>(std::move(*level));
}

// Uses the same optional outer directory as LoadLevel, so levels and their map come from the same
// set when both get the same arguments. The text is handed over unparsed.
void DataManager::LoadLevelMap(bool contrast, const std::string& resourceDirectory,
                               std::function<void(std::optional<std::string>)> onLoaded) {
  std::vector<std::string> directorys;
  if (contrast) directorys.push_back(resourceDirectory);
  directorys.push_back(ResourceDirectorys::config);
  LoadResourceTextAsync(Resources::levelMap, directorys, std::move(onLoaded));
}

void DataManager::SaveTotalAppLaunchDay(int count) { SetPrefInt(kTotalAppLaunchDay, count); }
// An unset count reads as 1 here, while the other counters start at 0.
int DataManager::LoadTotalAppLaunchDay() { return GetPrefInt(kTotalAppLaunchDay, 1); }
void DataManager::SaveTotalHintUseCount(int count) { SetPrefInt(kTotalHintUseCount, count); }
int DataManager::LoadTotalHintUseCount() { return GetPrefInt(kTotalHintUseCount, 0); }
void DataManager::SaveTotalGemInVideoCount(int count) { SetPrefInt(kTotalGemInVideoCount, count); }
int DataManager::LoadTotalGemInVideoCount() { return GetPrefInt(kTotalGemInVideoCount, 0); }

void DataManager::SaveUnlockLevelCount(Level::LevelMode mode, int count) {
  SetPrefInt(kUnlockLevelCount, count, ModeHeads(mode));
}
int DataManager::LoadUnlockLevelCount(Level::LevelMode mode) {
  return GetPrefInt(kUnlockLevelCount, 0, ModeHeads(mode));
}
void DataManager::SaveCollectStarCount(Level::LevelMode mode, int count) {
  SetPrefInt(kCollectStarCount, count, ModeHeads(mode));
}
int DataManager::LoadCollectStarCount(Level::LevelMode mode) {
  return GetPrefInt(kCollectStarCount, 0, ModeHeads(mode));
}

void DataManager::SaveShowDailyRewardCount(int count) { SetPrefInt(kDailyRewardCount, count); }
int DataManager::LoadShowDailyRewardCount() { return GetPrefInt(kDailyRewardCount, 0); }

// With init false, saving a count also sets the free-hint flag, whatever the count is. Pass true
// to write a starting amount without setting that flag.
void DataManager::SaveHintItemCount(int count, bool init) {
  if (!init) SaveShowHintFree();
  SetPrefInt(kHintItemCount, count);
}
int DataManager::LoadHintItemCount() { return GetPrefInt(kHintItemCount, 0); }
// Works like SaveHintItemCount but with its own count and flag, so the two kinds of hint do not
// affect each other.
void DataManager::SaveGuideHintItemCount(int count, bool init) {
  if (!init) SaveShowGuideHintFree();
  SetPrefInt(kGuideHintItemCount, count);
}
int DataManager::LoadGuideHintItemCount() { return GetPrefInt(kGuideHintItemCount, 0); }

void DataManager::SaveStrategyTime(const engine::DateTime& time) { SaveData(kStrategyTime, time); }
engine::DateTime DataManager::LoadStrategyTime() {
  return LoadData(kStrategyTime, engine::DateTime());
}
void DataManager::SaveInstallTime(const engine::DateTime& time) { SaveData(kInstallTime, time); }
engine::DateTime DataManager::LoadInstallTime() {
  return LoadData(kInstallTime, engine::DateTime());
}
void DataManager::SaveLaunchDays(const std::vector<int>& days) { SaveData(kLaunchDays, days); }
std::vector<int> DataManager::LoadLaunchDays() { return LoadData(kLaunchDays, std::vector<int>{}); }

void DataManager::SaveDailyRewardTime(const engine::DateTime& time) {
  SaveData(kDailyRewardTime, time);
}
engine::DateTime DataManager::LoadDailyRewardTime() {
  return LoadData(kDailyRewardTime, engine::DateTime());
}

void DataManager::SaveForceShowInterstitial(bool value) {
  // For true this looks for an absent key and creates it; for false it looks for a present key and
  // deletes it. If the flag already has the wanted state nothing is written.
  CheckPrefKey(kForceShowInterstitial, !value, true);
}
bool DataManager::LoadForceShowInterstitial() { return HasPrefKey(kForceShowInterstitial); }
// This and the three similar savers below can set their flag but not clear it. A repeated call
// finds the key present, which does not match the false passed here, and so leaves it in place.
void DataManager::SaveShowHintFree() { CheckPrefKey(kShowHintFree, false, true); }
bool DataManager::LoadShowHintFree() { return HasPrefKey(kShowHintFree); }
void DataManager::SaveShowGuideHintFree() { CheckPrefKey(kShowGuideHintFree, false, true); }
bool DataManager::LoadShowGuideHintFree() { return HasPrefKey(kShowGuideHintFree); }
void DataManager::SaveShowHintGuide() { CheckPrefKey(kShowHintGuide, false, true); }
bool DataManager::LoadShowHintGuide() { return HasPrefKey(kShowHintGuide); }
void DataManager::SaveShowGuideHintGuide() { CheckPrefKey(kShowGuideHintGuide, false, true); }
bool DataManager::LoadShowGuideHintGuide() { return HasPrefKey(kShowGuideHintGuide); }

}  // namespace tarvex::Corvane::Manage
