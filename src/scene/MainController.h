#pragma once
// The game screen: picks the level from the player's position, hands it to the board and turns
// the board's outcomes into progress and the dialogs that end a level.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IBoardListener.h"
#include "core/level/Level.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "rules/DailyChallengeInfo.h"
#include "screens/BaseController.h"
#include "screens/DialogType.h"
#include "screens/IGameScreen.h"

namespace tarvex::engine {
class Image;
class ParticleEmitter;
}  // namespace tarvex::engine

namespace tarvex {

class Board;

class MainController : public BaseController, public IBoardListener, public IGameScreen {
 public:
  static constexpr const char* kSceneName = "Game";
  static constexpr float kDialogDelay = 0.5f;
  static constexpr float kBackgroundFade = 0.25f;
  static constexpr int challengeFailedPauseId = -10;
  static constexpr float kBoardWidth = 1000;

  // How a level ended, as told to recorders of a run.
  struct LevelOutcome {
    std::string outcome;  // "complete", "ballToGoal" or "failed"
    std::string mode;
    int world = 0;
    int level = 0;
    int levelScore = 0;
  };
  static engine::Event<const LevelOutcome&>& onLevelOutcome();

  // A level record played instead of the catalogue's (for trying out a level file); null for
  // the catalogue. Its plays record no progress.
  static void SetTestLevel(std::shared_ptr<Level> level);
  static bool PlaysTestLevel();

  static MainController* instance;
  // The level is won or lost; nothing more should be paid for in it.
  static bool IsStop();

  MainController();
  ~MainController() override;

  // IBoardListener
  void OnComplete() override;
  void OnBallToGoal() override;
  void OnFailed() override;
  void OnBallDestroy() override;
  void ResetComplete() override;
  bool IsLevelComplete() const override { return isComplete_; }

  // The skip control: a level already passed is passed again for free.
  void SkipLevel();
  // Finishes the level as won without a play (the skip control, a paid skip).
  void CompleteBySkip() override;
  void ShowBackground(bool show);
  engine::Vec2 GetHintButtonPosition() const;
  engine::Node* GetRubyRegion() const override;

  // The two outcomes of the challenge resurrect offer.
  void OnChallengeStop();
  void OnChallengeResurrect() override;

  // Gem counters hold still while reward gems fly to them.
  void EnableCurrencyBallanceUpdate() override { SetCurrencyBallanceUpdateEnable(true); }
  void DisableCurrencyBallanceUpdate() { SetCurrencyBallanceUpdateEnable(false); }
  void CurrencyBallanceUpdate() override;

  // Today's daily puzzle as it stood when the screen opened; the daily dialogs compare with it
  // to tell what changed, and take it again once they have shown the change.
  void UpdateTempDayInfo();
  void UpdateTempDailyChallengeInfo();
  bool IsShowDailyCollectAnim() const;
  const std::optional<Corvane::Strategy::DailyChallengeDayInfo>& TempDayInfo() const {
    return tempDayInfo_;
  }
  int TempDailyCollectCount() const { return tempDailyCollectCount_; }
  const std::map<int, Corvane::Strategy::RewardInfo>& TempRewardInfos() const {
    return tempRewardInfos_;
  }

  int OldStarCount() const override { return oldStarCount_; }
  bool isComplete() const { return isComplete_; }
  bool isFailed() const { return isFailed_; }
  Board* board() const { return board_; }
  engine::Node* game() const { return game_; }
  engine::ParticleEmitter* confetti() const { return confetti_; }

  void OnBannerChanged(bool visible) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  // Whether the current level is the one the player has to pass next in its world.
  bool AtFrontier() const;
  std::shared_ptr<Level> ChooseLevel();
  void AddBoardRewardAd();
  // The mode of the level on the board: the player's, or a tried-out level's own.
  Level::LevelMode PlayMode() const;
  void CompleteDailyLevel();
  engine::Decimal RunScore() const;
  // Runs `step` now or after the dialog delay.
  void Later(bool immediate, std::function<void()> step);
  void ShowChallengeResurrectPage(bool immediate);
  void ShowChallengeRewardPage(bool allPass, bool immediate, bool showResurrectPage);
  void DisableGameInput();
  void CompleteWorldLevel(Level::LevelMode mode);
  void LevelPassedHandler(Level::LevelMode mode, int world, int level, int levelScore);
  // The dialog of `type` over whatever is open, now or after the dialog delay.
  void ShowDialog(DialogType type, bool immediate);
  void SetCurrencyBallanceUpdateEnable(bool enable);
  engine::Node& SceneRoot();
  void PlayConfetti();
  void ReportOutcome(const char* outcome) const;

  Board* board_ = nullptr;
  engine::Node* game_ = nullptr;
  engine::Image* groupBackground_ = nullptr;
  engine::ParticleEmitter* confetti_ = nullptr;
  engine::NodeRef<engine::Node> billboard_;
  engine::NodeRef<engine::Node> challengeResurrectPage_;
  engine::NodeRef<engine::Node> rewardAnimationPage_;
  std::optional<Corvane::Strategy::DailyChallengeDayInfo> tempDayInfo_;
  int tempDailyCollectCount_ = 0;
  std::map<int, Corvane::Strategy::RewardInfo> tempRewardInfos_;
  int oldStarCount_ = 0;
  bool isComplete_ = false;
  bool isFailed_ = false;
  std::vector<engine::Subscription> controls_;
};

}  // namespace tarvex
