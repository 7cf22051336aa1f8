/*
 * Builds the month's calendar, progress bar and gifts once in OnCreate, then runs the show that
 * follows a tap on a gift. That show is a chain of callbacks: Collect pays and locks the dialog,
 * OpenBigBox grows and opens the box, FlyGems sends the gems to the counter, and FinishCollect
 * unlocks everything again. collecting_ is true from the first step to the last and blocks play,
 * close and a second gift. gemBalance_ is the number on display, which trails the real balance
 * while the gems fly.
 */
#include "dialogs/DailyChallengeDialog.h"

#include <fmt/format.h>
#include <array>

#include "dialogs/CoinSpawner.h"
#include "dialogs/DailyChallengeRewardItem.h"
#include "dialogs/DailyItem.h"
#include "dialogs/DailyRewardItem.h"
#include "dialogs/GemRewardTarget.h"
#include "dialogs/GiftBox.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/ParticleEmitter.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "localization/LocalizationText.h"
#include "persistence/Prefs.h"
#include "rules/CurrencyController.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/DateTimeExtension.h"
#include "rules/TimeStrategy.h"
#include "screens/CUtils.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
using Corvane::Strategy::DailyChallengeStrategy;
using Corvane::Strategy::TimeStrategy;
using System::Extensions::DateTimeExtension;

// Kept within one and a half times its width, so that the panel's show animation draws the
// prepared raster instead of rasterising it again.
constexpr engine::Vec2 kPanelSize{980, 1420};
// Heights are measured from the panel's centre: the first row of days is centred here, and the
// weekday names stand 80 above it.
constexpr float kGridTop = 305;
constexpr float kWeekdayY = 385;
constexpr float kProgressY = -490;
constexpr engine::Color kHeading{255, 255, 255, 255};

constexpr std::array<const char*, 12> kMonths{
    engine::LocalizationKey("January"),   engine::LocalizationKey("February"),
    engine::LocalizationKey("March"),     engine::LocalizationKey("April"),
    engine::LocalizationKey("May"),       engine::LocalizationKey("June"),
    engine::LocalizationKey("July"),      engine::LocalizationKey("August"),
    engine::LocalizationKey("September"), engine::LocalizationKey("October"),
    engine::LocalizationKey("November"),  engine::LocalizationKey("December")};
constexpr std::array<const char*, 7> kWeekdays{
    engine::LocalizationKey("Su"), engine::LocalizationKey("Mo"), engine::LocalizationKey("Tu"),
    engine::LocalizationKey("We"), engine::LocalizationKey("Th"), engine::LocalizationKey("Fr"),
    engine::LocalizationKey("Sa")};

// Fades to the given alpha from wherever the node is now, so it serves for fading out as well,
// with alpha 0. The tween is returned so that a caller can attach a completion.
engine::TweenPtr FadeIn(engine::Node& node, float alpha, float duration) {
  auto tween = engine::DOFade(node, alpha, duration);
  tween->SetEase(engine::Ease::InOutSine);
  return tween;
}

}  // namespace

DailyChallengeDialog::DailyChallengeDialog() : Dialog("DailyChallengeDialog") {}

// The panel, the two bar pictures and the 200 by 200 glow of a month gift repeat sizes that are
// set on the nodes themselves. Change both places together, or the prepared raster no longer
// matches what is drawn.
void DailyChallengeDialog::Prepare(engine::Graphics& g) {
  g.PrepareImage("Art/Dialogs/dim.svg", g.CanvasSize());
  g.PrepareImage("Art/Dialogs/panel.svg", kPanelSize);
  g.PrepareImage("Art/Daily/progress_back.svg", {kProgressWidth, 44});
  g.PrepareImage("Art/Daily/progress_fill.svg", {kProgressWidth, 44});
  g.PrepareImage("Art/Challenge/glow.svg", {360, 360});
  g.PrepareImage("Art/Challenge/glow.svg", {200, 200});
}

int DailyChallengeDialog::CellCount(int days, int weekday) {
  // Integer division rounds days plus weekday up to a multiple of 7. 30 days from a Saturday (6)
  // give 35 / 7 * 7 + 7 = 42 cells, while 28 days from a Sunday give 27 / 7 * 7 + 7 = 28. The -1
  // keeps an exact fit from gaining an empty week.
  return (days + weekday - 1) / 7 * 7 + 7;
}

void DailyChallengeDialog::OnCreate() {
  Dialog::OnCreate();
  // The time is read once and handed on, so that title, calendar, progress and play button agree
  // on the day even if midnight passes meanwhile.
  const engine::DateTime today = TimeStrategy::Time();
  engine::Image& panel = *Panel();
  panel.SetSize(kPanelSize);
  gemBalance_ = CurrencyController::GetBalance();

  textMonth_ = Title();
  textMonth_->SetLocalPosition({0, kPanelSize.y / 2 - 90});
  // Months count from 1 and the table from 0.
  LocalizationText::Bind(*textMonth_, kMonths[static_cast<std::size_t>(today.Month() - 1)]);
  textYear_ = FlowStyle::AddText(panel, "TextYear", fmt::format("{0}", today.Year()), 44,
                                 FlowStyle::kCream, {300, 60});
  textYear_->SetLocalPosition({0, kPanelSize.y / 2 - 160});
  textYear_->SetBestFit(false);

  // Holds the close and play buttons, the days and the gifts, so that a single SetInteractable
  // call can lock them all during a gift's show. The animation layer stays outside it.
  contentGroup_ = panel.Create<engine::Node>("Content");
  buttonClose_ =
      contentGroup_->Create<engine::Button>("ButtonClose", "Art/Screens/button_close.svg");
  buttonClose_->SetSize({110, 110});
  buttonClose_->SetLocalPosition({kPanelSize.x / 2 - 80, kPanelSize.y / 2 - 90});
  clicks_.push_back(buttonClose_->onClick.Subscribe([this] { OnClickClose(); }));

  for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
    auto* label = FlowStyle::AddText(*contentGroup_, std::string("Weekday") + kWeekdays[i], "", 36,
                                     FlowStyle::kBrown, {110, 50});
    // Column 3 is the middle one: with a pitch of 126 the columns run from -378 for Sunday to 378
    // for Saturday, the same x values as the day cells below.
    label->SetLocalPosition({(static_cast<float>(i) - 3) * kCellPitch, kWeekdayY});
    label->SetBestFit(false);
    LocalizationText::Bind(*label, kWeekdays[i]);
  }
  dailyPlane_ = contentGroup_->Create<engine::Node>("DailyPlane");
  BuildCalendar(today);
  BuildProgress(today);

  buttonPlay_ = contentGroup_->Create<engine::Button>("ButtonPlay", "Art/Dialogs/button_green.svg");
  buttonPlay_->SetSize({420, 140});
  buttonPlay_->SetLocalPosition({0, -kPanelSize.y / 2 + 105});
  LocalizationText::Bind(
      *FlowStyle::AddText(*buttonPlay_, "Label", "", 60, engine::Color::White(), {360, 100}),
      "PLAY");
  // Without today's record (never, once the clock has run) there is no puzzle to start.
  buttonPlay_->SetActive(DailyChallengeStrategy::GetDayInfo(today).has_value());
  clicks_.push_back(buttonPlay_->onClick.Subscribe([this] { OnClickPlay(); }));

  // Everything of a gift's animation lies above the calendar, centred like the panel.
  animLayer_ = Create<engine::Node>("AnimLayer");
  animLayer_->SetAnchor({0.5f, 0.5f});
  animBackgroundGroup_ = animLayer_->Create<engine::Image>("AnimBackground", "Art/Dialogs/dim.svg");
  animBackgroundGroup_->SetSize({4000, 4000});
  animBackgroundGroup_->SetTint({10, 14, 30, 190});
  animBackgroundGroup_->SetAlpha(0);
  // Inactive until OpenBigBox needs it; FinishCollect switches it off again after its fade.
  animBackgroundGroup_->SetActive(false);
  gemRewardTarget_ = animLayer_->Create<GemRewardTarget>();
  gemRewardTarget_->SetLocalPosition({0, kPanelSize.y / 2 - 120});
  gemRewardTarget_->SetAlpha(0);
  // The counter starts from the balance read above and is set again before each show.
  gemRewardTarget_->SetGemCount(gemBalance_);
  giftBoxTarget_ = animLayer_->Create<engine::Node>("GiftBoxTarget");
  giftBoxTarget_->SetLocalPosition({0, 80});
  particles_ = Corvane::GiftBox::AddOpeningBurst(*animLayer_);
  particles_->SetLocalPosition({0, 180});
  textRewardCount_ = FlowStyle::AddText(*animLayer_, "TextRewardCount", "", 90,
                                        FlowStyle::kCream, {400, 120});
  textRewardCount_->SetLocalPosition({0, -220});
  textRewardCount_->SetAlpha(0);
  // Parent of the gem spawner; FlyGems works out both ends of the flight in this node's space.
  animContent_ = animLayer_->Create<engine::Node>("AnimContent");
}

// Lays out whole weeks, row by row. Every cell gets a placeholder node, but only cells that fall
// inside the month get a DailyItem, so dayItems_ holds day 1 at index 0 and has no gaps.
void DailyChallengeDialog::BuildCalendar(const engine::DateTime& today) {
  const int days = DateTimeExtension::DaysInMonth(today);
  const int weekday = static_cast<int>(DateTimeExtension::ToDate(today, 1).DayOfWeek());
  cellCount_ = CellCount(days, weekday);
  const std::set<int> collected = DailyChallengeStrategy::GetStarCollectDay(today);
  for (int cell = 0; cell < cellCount_; ++cell) {
    auto* place = dailyPlane_->Create<engine::Node>(fmt::format("Cell{0}", cell));
    place->SetSize(DailyItem::kSize);
    place->SetLocalPosition({(static_cast<float>(cell % 7) - 3) * kCellPitch,
                             kGridTop - static_cast<float>(cell / 7) * kCellPitch});
    // With the 1st on a Wednesday (3), cell 3 becomes day 1, and cells 0 to 2 give -2 to 0 and
    // stay empty. Cells after the last day are skipped in the same way.
    const int day = cell - weekday + 1;
    if (day < 1 || day > days) continue;
    auto* item = place->Create<DailyItem>();
    item->SetDay(day).SetScale(1);
    item->SetCollected(collected.contains(day));
    if (day == today.Day()) {
      item->SetState(DailyItem::DayState::Now).SetCurrent(true, 0);
    } else if (day > today.Day()) {
      item->SetState(DailyItem::DayState::Future).SetCurrent(false, 0);
    } else {
      // A past day needs no SetState, because a new DailyItem starts as Past with the ordinary
      // text colour.
      item->SetCurrent(false, 0);
    }
    dayItems_.push_back(item);
  }
}

void DailyChallengeDialog::BuildProgress(const engine::DateTime& today) {
  const int days = DateTimeExtension::DaysInMonth(today);
  const int done = static_cast<int>(DailyChallengeStrategy::GetStarCollectDay(today).size());
  progressArea_ = contentGroup_->Create<engine::Node>("ProgressArea");
  progressArea_->SetSize({kProgressWidth, 120});
  // The pivot on the left edge makes x run from 0 to kProgressWidth along the bar, which the gift
  // positions rely on. Placing that edge at minus half the width centres the whole.
  progressArea_->SetPivot({0, 0.5f});
  progressArea_->SetLocalPosition({-kProgressWidth / 2, kProgressY});
  progressBar_ = progressArea_->Create<engine::ProgressBar>("ProgressBar");
  progressBar_->SetSize({kProgressWidth, 44});
  progressBar_->SetPivot({0, 0.5f});
  progressBar_->SetBackgroundPicture("Art/Daily/progress_back.svg");
  progressBar_->SetFillPicture("Art/Daily/progress_fill.svg");
  // The share of the month that is done: 12 completed days of 30 fill 0.4 of the bar.
  progressBar_->SetValue(static_cast<float>(done) / static_cast<float>(days));
  progressText_ = FlowStyle::AddText(*progressArea_, "Text", fmt::format("{0}/{1}", done, days), 30,
                                     kHeading, {200, 40});
  progressText_->SetLocalPosition({kProgressWidth / 2, 0});
  progressText_->SetBestFit(false);

  int index = 0;
  for (const auto& [count, reward] : DailyChallengeStrategy::GetRewardInfos(today)) {
    auto* gift = progressArea_->Create<DailyChallengeRewardItem>();
    // A gift stands where the bar's fill will be when its day count is reached: 7 of 28 days lie
    // at 0.25 * 760 = 190. A count at or beyond the month's length is held at the right end, so it
    // cannot leave the bar.
    const float x = count >= days
                        ? kProgressWidth
                        : static_cast<float>(count) / static_cast<float>(days) * kProgressWidth;
    const int gems = reward.rewardCount;
    // Plain copies for the click callback, which runs long after the loop's bindings are gone.
    const int key = count;
    gift->SetGiftBoxType(index++).SetPosition({x, kGiftY + 50}).SetState(reward.collectState);
    gift->SetOnClick([this, gift, key, gems] { Collect(gift, key, gems); });
    dailyRewardItems_.push_back(gift);
  }
}

// Entry of the gift chain, run from the gift's own click. The order matters: the record is claimed
// first, then the gems are credited, and only then does the show begin.
void DailyChallengeDialog::Collect(DailyChallengeRewardItem* gift, int count, int gems) {
  if (collecting_) return;
  // The record says whether this gift is still owed; only then are its gems paid.
  if (!DailyChallengeStrategy::RewardGift(TimeStrategy::Time(), count)) return;
  // The credit does not wait for the animation, so a show that is cut short costs the player
  // nothing. gemBalance_ is not raised here; FlyGems counts it up gem by gem.
  CurrencyController::CreditBalance(gems);
  Sound::PlayDefaultButton();
  textRewardCount_->SetString(fmt::format("×{0}", gems));
  // Integer division over five gems: 50 gives steps of 10. 52 also gives 10, so the display ends 2
  // short until FinishCollect reads the balance again.
  gemIncrement_ = gems / spawnCount;
  collecting_ = true;
  // Taps and Back are both shut off here, and FinishCollect must turn both on again.
  contentGroup_->SetInteractable(false);
  setEnableEscape(false);
  OpenBigBox(gift, gems);
}

// Timeline: the box grows for kBoxGrowTime, bursts and opens, then the amount fades in, and
// kGemsWait later FlyGems takes over. Each step is started by the completion of the one before.
void DailyChallengeDialog::OpenBigBox(DailyChallengeRewardItem* gift, int) {
  auto* box = giftBoxTarget_->Create<Corvane::GiftBox>();
  bigBox_ = box;
  auto content = std::make_unique<DailyRewardItem>();
  // Taken before the move, since content is empty once the box has received it.
  DailyRewardItem* item = content.get();
  // The box starts almost at nothing and grows to kBigBoxScale, in the same box type as the small
  // gift that was tapped.
  box->SetType(gift->GiftType()).SetScale(0.01f).SetContent(std::move(content));
  item->SetSprite(DailyRewardItem::kGems);
  animBackgroundGroup_->SetActive(true);
  animBackgroundGroup_->SetRaycastTarget(true);
  FadeIn(*animBackgroundGroup_, 1, kFade);
  gemRewardTarget_->SetGemCount(gemBalance_);
  gemRewardTarget_->Show();

  // The callbacks fire in later frames, when the dialog, the box or the gift may already be
  // destroyed. Each one tests its reference before use, which a captured this would not allow.
  engine::NodeRef<DailyChallengeDialog> self(this);
  engine::NodeRef<DailyChallengeRewardItem> giftRef(gift);
  engine::NodeRef<Corvane::GiftBox> boxRef(box);
  box->DoScale(kBigBoxScale, kBoxGrowTime).OnScaleComplete([self, boxRef, giftRef] {
    if (!self || !boxRef) return;
    self->particles_->Emit(self->particles_->GetSettings().burst);
    boxRef->ToShowGift(kOpenHeight, kOpenHalfTime).OnShowComplete([self, giftRef] {
      if (!self) return;
      FadeIn(*self->textRewardCount_, 1, kFade);
      engine::Timer::Schedule(self.Get(), kGemsWait, [self, giftRef] {
        if (self && giftRef) self->FlyGems(giftRef.Get());
      });
    });
  });
}

void DailyChallengeDialog::FlyGems(DailyChallengeRewardItem* gift) {
  // bigBox_ is kept as a plain Node, but OpenBigBox is the one place that fills it and always with
  // a GiftBox, so the cast holds.
  auto* box = static_cast<Corvane::GiftBox*>(bigBox_);
  engine::Node* content = box ? box->Content() : nullptr;
  // Box and counter sit under different parents, so both points go through world space into
  // animContent_'s space. If the box has no content, the gems start from the box's target spot.
  const engine::Vec2 start = animContent_->WorldToLocal(content ? content->WorldPosition()
                                                                : giftBoxTarget_->WorldPosition());
  const engine::Vec2 target = animContent_->WorldToLocal(gemRewardTarget_->gem()->WorldPosition());
  auto* spawner = animContent_->Create<CoinSpawner>();
  engine::NodeRef<DailyChallengeDialog> self(this);
  engine::NodeRef<DailyChallengeRewardItem> giftRef(gift);
  engine::NodeRef<engine::Node> contentRef(content);
  spawner
      ->SetCoin([start, target] {
        auto coin = std::make_unique<CoinAnimation1>("Art/Header/ruby.svg", engine::Vec2{90, 90});
        coin->SetFlight(start, target, 1);
        return coin;
      })
      .SetCoinCount(spawnCount)
      .SetIntervalTime(0)
      .OnCoinSpawnStart([contentRef](int i) {
        // The content vanishes as the last gem, index 4, sets off, so the gems seem to have come
        // out of it.
        if (i == spawnCount - 1 && contentRef) contentRef->SetActive(false);
      })
      .OnCoinSpawnComplete([self](int) {
        if (!self) return;
        // Runs once per gem, so the counter climbs in five equal steps.
        self->gemBalance_ += self->gemIncrement_;
        self->gemRewardTarget_->SetGemCount(self->gemBalance_);
      })
      .OnAllSpawnComplete([self, giftRef] {
        if (!self) return;
        engine::Timer::Schedule(self.Get(), kEndWait, [self, giftRef] {
          // The gift may be gone by now; FinishCollect accepts null and still unlocks the dialog.
          if (self) self->FinishCollect(giftRef.Get());
        });
      });
  spawner->Play();
  FadeIn(*textRewardCount_, 0, kFade);
}

// Undoes what Collect and OpenBigBox set up, and must be reached for the dialog to take taps
// again.
void DailyChallengeDialog::FinishCollect(DailyChallengeRewardItem* gift) {
  engine::NodeRef<engine::Image> dim(animBackgroundGroup_);
  // Switched off only when the fade has ended; doing it at once would cut the fade short.
  FadeIn(*animBackgroundGroup_, 0, kFade)->OnComplete([dim] {
    if (dim) dim->SetActive(false);
  });
  gemRewardTarget_->Hide();
  if (gift) gift->ToStateCollect();
  if (bigBox_) bigBox_->Destroy();
  // Cleared together with the destruction, so that no later step follows a dead box.
  bigBox_ = nullptr;
  // The display now agrees with the balance even if a gem was lost to rounding.
  gemBalance_ = CurrencyController::GetBalance();
  collecting_ = false;
  contentGroup_->SetInteractable(true);
  setEnableEscape(true);
}

// The challenge is marked as started and the mode, world and level are stored before the scene
// change, so that they are in place when the next scene begins.
void DailyChallengeDialog::OnClickPlay() {
  if (collecting_) return;
  Sound::PlayDefaultButton();
  DailyChallengeStrategy::StartChallenge(TimeStrategy::Time());
  Prefs::setCurrentMode(Level::ModeName(Level::LevelMode::Daily));
  Prefs::setCurrentWorld(0);
  Prefs::setCurrentLevel(0);
  CUtils::LoadScene(kGameScene, true);
}

void DailyChallengeDialog::OnClickClose() {
  // Back arrives here too, through OnEscape, so this guard covers both ways of closing.
  if (collecting_) return;
  Sound::PlayDefaultButton();
  Close();
}

}  // namespace tarvex
