#pragma once
// The daily challenge calendar: the current month as whole weeks from Sunday with a star on
// every completed day, the month's progress bar with its four gifts, and the way into today's
// puzzle. A collectable gift pays its gems at once; the big box, the flying gems and the
// counting display follow, and the dialog takes no taps (nor Back) until they are done.
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "rules/DailyChallengeInfo.h"
#include "screens/Dialog.h"

namespace tarvex::engine {
class Button;
class Graphics;
class Image;
class ParticleEmitter;
class ProgressBar;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class DailyChallengeRewardItem;
class DailyItem;
class GemRewardTarget;

class DailyChallengeDialog : public Dialog {
 public:
  static constexpr int spawnCount = 5;
  static constexpr int kGameScene = 4;
  static constexpr float kCellPitch = 126;
  static constexpr float kGiftY = -27;
  static constexpr float kProgressWidth = 760;
  static constexpr float kBigBoxScale = 1.4f;
  static constexpr float kBoxGrowTime = 0.5f;
  static constexpr float kOpenHeight = 200;
  static constexpr float kOpenHalfTime = 0.5f;
  static constexpr float kFade = 0.25f;
  static constexpr float kGemsWait = 2;
  static constexpr float kEndWait = 0.5f;

  DailyChallengeDialog();

  // Rasterises off the main thread what the dialog draws at sizes of its own, so that opening it
  // never waits for a picture.
  static void Prepare(engine::Graphics& g);
  // Cells for a month of `days` days whose 1st falls on `weekday` (Sunday 0): whole weeks.
  static int CellCount(int days, int weekday);

  void OnClickPlay();
  void OnClickClose();
  void OnEscape() override { OnClickClose(); }

  const std::vector<DailyItem*>& dayItems() const { return dayItems_; }
  int cellCount() const { return cellCount_; }
  const std::vector<DailyChallengeRewardItem*>& dailyRewardItems() const {
    return dailyRewardItems_;
  }
  engine::Text* textMonth() const { return textMonth_; }
  engine::Text* textYear() const { return textYear_; }
  engine::Text* progressText() const { return progressText_; }
  engine::ProgressBar* progressBar() const { return progressBar_; }
  engine::Button* buttonPlay() const { return buttonPlay_; }
  GemRewardTarget* gemRewardTarget() const { return gemRewardTarget_; }
  int gemBalance() const { return gemBalance_; }
  // A gift's animation is running.
  bool IsCollecting() const { return collecting_; }

  void OnCreate() override;

 private:
  void BuildProgress(const engine::DateTime& today);
  void BuildCalendar(const engine::DateTime& today);
  void Collect(DailyChallengeRewardItem* gift, int count, int gems);
  void OpenBigBox(DailyChallengeRewardItem* gift, int gems);
  void FlyGems(DailyChallengeRewardItem* gift);
  void FinishCollect(DailyChallengeRewardItem* gift);

  engine::Text* textYear_ = nullptr;
  engine::Text* textMonth_ = nullptr;
  engine::Text* textRewardCount_ = nullptr;
  engine::Button* buttonClose_ = nullptr;
  engine::Button* buttonPlay_ = nullptr;
  engine::Node* contentGroup_ = nullptr;
  engine::Node* dailyPlane_ = nullptr;
  engine::Node* progressArea_ = nullptr;
  engine::ProgressBar* progressBar_ = nullptr;
  engine::Text* progressText_ = nullptr;
  engine::Node* animLayer_ = nullptr;
  engine::Node* animContent_ = nullptr;
  engine::Image* animBackgroundGroup_ = nullptr;
  GemRewardTarget* gemRewardTarget_ = nullptr;
  engine::Node* giftBoxTarget_ = nullptr;
  engine::ParticleEmitter* particles_ = nullptr;
  engine::Node* bigBox_ = nullptr;
  int gemBalance_ = 0;
  int gemIncrement_ = 0;
  int cellCount_ = 0;
  bool collecting_ = false;
  std::vector<DailyItem*> dayItems_;
  std::vector<DailyChallengeRewardItem*> dailyRewardItems_;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
