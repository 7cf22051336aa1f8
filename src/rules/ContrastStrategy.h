#pragma once
// The variant switchboard. Each experiment's active variant is a constant here, so every player
// gets the same features; the per-player user type is drawn and stored but changes nothing
// else. The rest of the game asks the nested switch classes, never the constants. Before
// Initialize every question gets its "not initialised" answer.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/level/Level.h"
#include "rules/ContrastInfo.h"
#include "services/device/SystemLanguageEx.h"

namespace tarvex::Corvane::Strategy {

class ContrastStrategy {
 public:
  using UserType26 = ContrastInfo::UserType26;

  enum class QuickMoveType { Normal = 0, Quick = 1 };
  enum class StarLevelType { Normal = 0, New = 1, New25 = 2 };
  enum class DailyChallengeType { Normal = 0, StepLimit = 1, ThreeGoals = 2, ThreeLevel = 3 };
  enum class FullAdsPlanType {
    Normal = 0,
    After1_Time30s = 1,
    After1_Below60s = 2,
    After1_Below80s = 3,
    After1_Below100s = 4,
    After8_Time40s = 5,
    After8_Time30s = 6,
    After8_Below60s = 7,
    After8_Below80s = 8,
    After8_Below100s = 9,
  };
  enum class UIType { Normal = 0, New = 1 };
  enum class PropsType { Normal = 0, Props1 = 1, Props2 = 2 };
  // Experiments that no behaviour depends on any more; kept for the stored numbering.
  enum class AchievementType { Normal = 0, Theme = 1, Achieve = 2, Both = 3 };
  enum class BlockType { Normal = 0, NewBlock = 1 };
  enum class ChallengeModeType { Normal = 0, Move = 1 };
  enum class HintType { FixedLine = 0, Guide = 1 };
  enum class ModeLockType { Normal = 0, ModeLock1 = 1, ModeLock2 = 2 };

  // Loads or creates the player's record. A new record takes the device country, the given
  // interface language and, for installs from version code 26 on, a drawn user type; it is
  // logged once and comes with the initial hint items. Once per process.
  static void Initialize(SystemLanguageEx interfaceLanguage);
  static bool IsInitialized();
  // Empty before Initialize.
  static const std::optional<ContrastInfo>& UserInfo();

  static QuickMoveType UserQuickMoveType() { return QuickMoveType::Quick; }
  static StarLevelType UserStarLevelType() { return StarLevelType::New25; }
  static DailyChallengeType UserDailyChallengeType() { return DailyChallengeType::StepLimit; }
  static FullAdsPlanType UserFullAdsPlanType() { return FullAdsPlanType::After1_Time30s; }
  static UIType UserUIType() { return UIType::New; }
  static PropsType UserPropsType() { return PropsType::Props2; }

  // The user type of a new player of version 26 or later: UI or Props, even odds.
  static UserType26 GetUserType(const std::string& country);
  static bool IsNewUser(int versionCode);

  class QuickMove {
   public:
    static bool IsQuickMove();
  };

  class UI {
   public:
    static bool IsNewUI();
    // The screens 1 to 5 have new-interface copies at 6 to 10.
    static int GetSceneIndex(int index);
  };

  class Props {
   public:
    static bool IsUseGuideHint();
    static bool IsShowHintGuide();
    // One hint item and one guide-hint item, saved without ending their free first use.
    static void InitHintItem();
  };

  class StarLevel {
   public:
    // Empty when the variant has no directory of its own (or before Initialize).
    static std::string GetResourceDirectory();
    // Whether the level map table and Star world 0 come from the variant directory.
    static bool IsContrastTable();
    // Requests the level map table text; `onLoaded` runs on the main thread.
    static void LoadLevelMap(std::function<void(std::optional<std::string>)> onLoaded);
    static std::shared_ptr<Level> GetLevel(Level::LevelMode mode, int worldIndex, int levelIndex);
  };

  class FullAdsPlan {
   public:
    static int GetInterstitialAdPeriod();
    static bool IsInterstitialAdEnableShow();
    static bool IsBelow();
  };
};

}  // namespace tarvex::Corvane::Strategy
