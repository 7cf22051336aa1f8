#pragma once
// Plain access to the preferences store: the key rule with mode heads, presence flags, JSON
// records and resource paths, plus the one catalogue of every stored key (which keys go through
// CPlayerPrefs and in what form), read by `tarvex prefs dump` and the save-format tests.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/level/DataSerialize.h"
#include "core/level/Level.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "persistence/CPlayerPrefs.h"

namespace tarvex::Corvane::Manage {

class DataManager {
 public:
  using Heads = std::vector<std::string>;

  // How a catalogued key is stored. Everything but Int, String, Presence, Record and Date goes
  // through CPlayerPrefs.
  enum class ValueKind {
    Int,
    String,
    Presence,
    Record,
    Date,
    EncryptedInt,
    EncryptedString,
    EncryptedBool,
    PlainDouble,
  };
  // A key, or a family of keys: `prefix` + anything + `suffix` (a mode head counts as anything).
  struct KeyInfo {
    std::string_view prefix;
    std::string_view suffix;
    bool family;
    ValueKind kind;
    bool ThroughCPlayerPrefs() const { return kind >= ValueKind::EncryptedInt; }
  };
  static std::span<const KeyInfo> KeyCatalogue();
  static const KeyInfo* FindKey(const std::string& storedKey);

  struct ResourceDirectorys {
    static constexpr const char* level = "{0}/World_{1}";
    static constexpr const char* config = "Config";
  };
  struct Resources {
    static constexpr const char* levelName = "Level_{0}";
    static constexpr const char* levelMap = "level_map";
  };

  static const std::map<Level::LevelMode, std::string>& modeHead();
  // The head of a mode's per-mode keys; empty for Challenge.
  static Heads ModeHeads(Level::LevelMode mode);

  static std::string GetPrefKey(const std::string& key, const Heads& heads = {});
  static bool HasPrefKey(const std::string& key, const Heads& heads = {});
  static void CreatePrefKey(const std::string& key, const Heads& heads = {});
  static void DeletePrefKey(const std::string& key, const Heads& heads = {});
  static void SetPrefInt(const std::string& key, int value, const Heads& heads = {});
  static int GetPrefInt(const std::string& key, int defaultValue, const Heads& heads = {});
  static void SetPrefString(const std::string& key, const std::string& value,
                            const Heads& heads = {});
  static std::string GetPrefString(const std::string& key, const std::string& defaultValue,
                                   const Heads& heads = {});
  // True when the key's presence equals `keyHas`; with `reverse` a true answer also toggles it,
  // so (k, true, true) consumes a pending flag and (k, false, true) sets a flag once.
  static bool CheckPrefKey(const std::string& key, bool keyHas, bool reverse,
                           const Heads& heads = {});

  template <typename T>
  static void SaveData(const std::string& key, const T& data) {
    SetPrefString(key, DataSerialize::Serialize(data, false));
  }
  // Absent or empty text gives `defaultValue`; text that does not parse is kept aside under a
  // "corrupt." key and also gives `defaultValue`.
  template <typename T>
  static T LoadData(const std::string& key, T defaultValue) {
    std::string text = GetPrefString(key, "");
    if (text.empty()) return defaultValue;
    try {
      return DataSerialize::Deserialize<T>(text, false);
    } catch (const std::exception& e) {
      CPlayerPrefs::KeepAside(key, std::string("does not parse (") + e.what() + ")");
      return defaultValue;
    }
  }

  static std::string GetPath(const std::string& name, const std::vector<std::string>& directorys);
  // Resources are JSON files under the content root; the path names them without extension.
  // Missing or malformed resources give nullopt and a log line naming the path.
  static std::optional<std::string> LoadResourceText(const std::string& name,
                                                     const std::vector<std::string>& directorys);
  static void LoadResourceTextAsync(const std::string& name,
                                    const std::vector<std::string>& directorys,
                                    std::function<void(std::optional<std::string>)> onLoaded);
  template <typename T>
  static std::optional<T> LoadResource(const std::string& name,
                                       const std::vector<std::string>& directorys) {
    auto text = LoadResourceText(name, directorys);
    if (!text) return std::nullopt;
    try {
      return DataSerialize::Deserialize<T>(*text, false);
    } catch (const std::exception& e) {
      engine::Log::Warning("Resource {} is malformed: {}", GetPath(name, directorys), e.what());
      return std::nullopt;
    }
  }

  static std::shared_ptr<Level> LoadLevel(Level::LevelMode levelMode, int worldIndex,
                                          int levelIndex, bool contrast,
                                          const std::string& resourceDirectory);
  // Reads the level map table text on a worker; `onLoaded` runs on the main thread.
  static void LoadLevelMap(bool contrast, const std::string& resourceDirectory,
                           std::function<void(std::optional<std::string>)> onLoaded);

  // The key catalogue's typed accessors.
  static void SaveTotalAppLaunchDay(int count);
  static int LoadTotalAppLaunchDay();
  static void SaveTotalHintUseCount(int count);
  static int LoadTotalHintUseCount();
  static void SaveTotalGemInVideoCount(int count);
  static int LoadTotalGemInVideoCount();
  static void SaveUnlockLevelCount(Level::LevelMode mode, int count);
  static int LoadUnlockLevelCount(Level::LevelMode mode);
  static void SaveCollectStarCount(Level::LevelMode mode, int count);
  static int LoadCollectStarCount(Level::LevelMode mode);
  static void SaveShowDailyRewardCount(int count);
  static int LoadShowDailyRewardCount();
  static void SaveHintItemCount(int count, bool init);
  static int LoadHintItemCount();
  static void SaveGuideHintItemCount(int count, bool init);
  static int LoadGuideHintItemCount();

  // Records are owned by the rules that use them; these fix only the keys.
  template <typename T>
  static void SaveContrastInfo(const T& info) {
    SaveData(kContrastInfo, info);
  }
  template <typename T>
  static std::optional<T> LoadContrastInfo() {
    return LoadRecord<T>(kContrastInfo);
  }
  template <typename T>
  static void SaveChallengeInfo(const T& info) {
    SaveData(kChallengeInfo, info);
  }
  template <typename T>
  static std::optional<T> LoadChallengeInfo() {
    return LoadRecord<T>(kChallengeInfo);
  }
  template <typename T>
  static void SaveDailyChallengeInfo(const T& info) {
    SaveData(kDailyChallengeInfo, info);
  }
  template <typename T>
  static std::optional<T> LoadDailyChallengeInfo() {
    return LoadRecord<T>(kDailyChallengeInfo);
  }
  template <typename T>
  static void SaveAchievementInfo(const T& info) {
    SaveData(kAchievementInfo, info);
  }
  template <typename T>
  static std::optional<T> LoadAchievementInfo() {
    return LoadRecord<T>(kAchievementInfo);
  }
  template <typename T>
  static void SaveThemeInfo(const T& info) {
    SaveData(kThemeInfo, info);
  }
  template <typename T>
  static std::optional<T> LoadThemeInfo() {
    return LoadRecord<T>(kThemeInfo);
  }
  template <typename T>
  static void SaveAdjustInfo(const T& info) {
    SaveData(kAdjustInfo, info);
  }
  template <typename T>
  static std::optional<T> LoadAdjustInfo() {
    return LoadRecord<T>(kAdjustInfo);
  }

  static void SaveStrategyTime(const engine::DateTime& time);
  static engine::DateTime LoadStrategyTime();
  static void SaveInstallTime(const engine::DateTime& time);
  static engine::DateTime LoadInstallTime();
  // The calendar days counted as launch days lately, as yyyymmdd, oldest first.
  static void SaveLaunchDays(const std::vector<int>& days);
  static std::vector<int> LoadLaunchDays();
  // The last day that earned a daily reward offer.
  static void SaveDailyRewardTime(const engine::DateTime& time);
  static engine::DateTime LoadDailyRewardTime();

  static void SaveForceShowInterstitial(bool value);
  static bool LoadForceShowInterstitial();
  static void SaveShowHintFree();
  static bool LoadShowHintFree();
  static void SaveShowGuideHintFree();
  static bool LoadShowGuideHintFree();
  static void SaveShowHintGuide();
  static bool LoadShowHintGuide();
  static void SaveShowGuideHintGuide();
  static bool LoadShowGuideHintGuide();

  static constexpr const char* kContrastInfo = "contrast_info";
  static constexpr const char* kChallengeInfo = "challenge_info";
  static constexpr const char* kDailyChallengeInfo = "daily_challenge_info";
  static constexpr const char* kAchievementInfo = "achievement_info";
  static constexpr const char* kThemeInfo = "theme_info";
  static constexpr const char* kAdjustInfo = "adjust_info";
  // Present once the player has looked at the shop's ball page.
  static constexpr const char* kShopBallButtonBadge = "shop_ball_button_badge";

 private:
  template <typename T>
  static std::optional<T> LoadRecord(const char* key) {
    return LoadData<std::optional<T>>(key, std::nullopt);
  }
};

}  // namespace tarvex::Corvane::Manage

namespace tarvex {
using Corvane::Manage::DataManager;
}  // namespace tarvex
