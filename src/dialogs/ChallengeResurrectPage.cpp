/*
 * Runs a timed offer that ends in one of two callbacks given to Init. The order is Init, then
 * Show, whose finished entrance starts the clock. Each second Tick lowers the count, and the end
 * of the clock, the No button, a gem payment or a finished video all lead to Finish, which lets
 * the first one through. Finish stops the clock and plays the exit with the chosen callback.
 * `dialogsOpen_` carries the state of other dialogs, so that the clock can be held even before it
 * exists.
 */
#include "dialogs/ChallengeResurrectPage.h"

#include <memory>

#include <fmt/format.h>

#include "dialogs/InlineItemMessage.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "rules/ChallengeStrategy.h"
#include "rules/CurrencyController.h"
#include "screens/DialogController.h"
#include "screens/Sound.h"
#include "services/ads/AdmobController.h"
#include "services/lifecycle/InvokeController.h"
#include "services/lifecycle/RewardVideoInvokeData.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ChallengeStrategy;

constexpr engine::Color kBannerText{255, 255, 255, 255};
constexpr engine::Color kClockText{92, 58, 24, 255};
constexpr engine::Color kMessageText{255, 255, 255, 255};
const InlineItemMessage::Colours kColours{"#FF4D61", "#C2E769"};

}  // namespace

ChallengeResurrectPage::ChallengeResurrectPage() : StagedPage("ChallengeResurrectPage") {}

void ChallengeResurrectPage::OnCreate() {
  StagedPage::OnCreate();
  engine::Node& content = *groupContent();

  // The banner hangs from the top of the page and the way out stands on its bottom; the rest
  // keeps to the middle.
  groupBanner_ = AddGroup(content, "GroupBanner", {0, -90}, kTop);
  auto* banner = groupBanner_->Create<engine::Image>("Banner", "Art/Screens/title_banner.svg");
  banner->SetSize({900, 150});
  LocalizationText::Bind(*AddLabel(*groupBanner_, "Title", {700, 110}, 64, kBannerText),
                         "CONTINUE?");

  groupClock_ = AddGroup(content, "GroupClock", {0, 190});
  auto* clock = groupClock_->Create<engine::Image>("Clock", "Art/Challenge/clock.svg");
  clock->SetSize({260, 280});
  textCountDown_ = AddLabel(*groupClock_, "TextCountDown", {180, 160}, 120, kClockText);
  textCountDown_->SetLocalPosition({0, -16});

  groupMessage_ = AddGroup(content, "GroupMessage", {0, -60});
  textMessage_ = AddLabel(*groupMessage_, "TextMessage", {900, 160}, 56, kMessageText);
  textMessage_->SetBestFit(true, 28, 56);
  item_ = textMessage_->Create<InlineItemMessage>();

  groupButtonOk_ = AddGroup(content, "GroupButtonOk", {0, -250});
  buttonOk_ = groupButtonOk_->Create<engine::Button>("ButtonOk", "Art/Dialogs/button_green.svg");
  buttonOk_->SetSize({420, 160});
  contentGem_ = buttonOk_->Create<engine::Node>("ContentGem");
  auto* gem = contentGem_->Create<engine::Image>("Gem", "Art/Header/ruby.svg");
  gem->SetSize({90, 90});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({-60, 6});
  textGemCount_ = AddLabel(*contentGem_, "TextGemCount", {160, 110}, 64, engine::Color::White());
  textGemCount_->SetLocalPosition({60, 6});
  // The video picture and the gem content share one button; Init shows exactly one of them.
  imageAd_ = buttonOk_->Create<engine::Image>("ImageAd", "Art/Buttons/video.svg");
  imageAd_->SetSize({150, 100});
  imageAd_->SetActive(false);

  groupButtonNo_ = AddGroup(content, "GroupButtonNo", {0, 70}, kBottom);
  buttonNo_ = groupButtonNo_->Create<engine::Button>("ButtonNo", "Art/Dialogs/button_red.svg");
  buttonNo_->SetSize({300, 120});
  // The empty label only creates the text node. Its style is taken from the gem count first, then
  // size and colour are set over it, and the binding supplies the words.
  engine::Text* no = buttonNo_->SetLabel("");
  no->SetStyle(textGemCount_->Style());
  no->SetFontSize(40);
  no->SetColor(engine::Color::White());
  LocalizationText::Bind(*no, "NO, THANKS");

  // The groups enter the staging in three steps: the banner, the clock with its message, then the
  // two buttons. A new group has to be listed here to take part.
  SetStages({{{groupBanner_}, {}},
             {{groupClock_}, {groupMessage_}},
             {{groupButtonOk_}, {groupButtonNo_}}});

  subscriptions_.push_back(buttonOk_->onClick.Subscribe([this] { OnClickOk(); }));
  subscriptions_.push_back(buttonNo_->onClick.Subscribe([this] { OnClickNo(); }));
  if (DialogController* dialogs = DialogController::instance()) {
    // The events report only changes, so a dialog already open when the page is created has to be
    // read here.
    dialogsOpen_ = dialogs->IsDialogShowing();
    // The player is not rushed while something else (the shop, say) is in front of the page.
    subscriptions_.push_back(dialogs->onDialogsOpened.Subscribe([this] {
      dialogsOpen_ = true;
      // Before the countdown starts there is no clock to pause; the flag alone is kept, and
      // StartCountdown honours it.
      if (sequenceClock_) sequenceClock_->Pause();
    }));
    subscriptions_.push_back(dialogs->onDialogsClosed.Subscribe([this] {
      dialogsOpen_ = false;
      // Closing a dialog must not set the clock going again once an outcome has been chosen.
      if (sequenceClock_ && !finishing_) sequenceClock_->Play();
    }));
  }
  if (AdmobController* ads = AdmobController::instance()) {
    subscriptions_.push_back(ads->OnRewardAdFinished.Subscribe([this](RewardRequestSource source) {
      // The event also carries videos requested elsewhere; only one shown for a resurrection may
      // continue the run.
      if (source != RewardRequestSource::Resurrect) return;
      // Runs once the game is in front again; a page that has ended meanwhile ignores it.
      engine::NodeRef<ChallengeResurrectPage> self(this);
      InvokeController::Instance().AddInvoke(
          std::make_shared<Corvane::Event::RewardVideoInvokeData>([self] {
            if (self) self->Resurrect();
          }));
    }));
  }
}

// Call this before Show: it supplies the callbacks, the full count and the kind of offer. It does
// not clear `finishing_`, so a page yields one outcome in its lifetime.
void ChallengeResurrectPage::Init(std::function<void()> onClose,
                                  std::function<void()> onResurrect) {
  onClose_ = std::move(onClose);
  onResurrect_ = std::move(onResurrect);
  countdown_ = clockCount;
  const ChallengeStrategy::Scores scores = ChallengeStrategy::GetScores();
  item_->SetLocalizedMessage("Continue and reach {0} points to win {1}",
                             scores.rewardNeedScore.ToString(), ChallengeStrategy::rewardItemCount,
                             kColours);
  textGemCount_->SetString(fmt::format("×{0}", ChallengeStrategy::resurrectGem));
  // The offer is fixed now: a video that turns up later does not change the page.
  AdmobController* ads = AdmobController::instance();
  // Without an ads controller the offer falls back to gems.
  isRewardLoaded_ = ads && ads->IsRewardLoaded();
  contentGem_->SetActive(!isRewardLoaded_);
  imageAd_->SetActive(isRewardLoaded_);
  ShowCount();
}

void ChallengeResurrectPage::Show() {
  engine::NodeRef<ChallengeResurrectPage> self(this);
  // The clock waits for the entrance to finish, so the player gets the full ten seconds with the
  // page in place.
  PlayShow([self] {
    if (self) self->StartCountdown();
  });
}

// There is no clock before the countdown starts or after Hide, and both read as not counting.
bool ChallengeResurrectPage::IsCountingDown() const {
  return sequenceClock_ && sequenceClock_->IsPlaying();
}

// Chains ten one-second waits, each followed by a tick, and then Close. The page shows 10 at
// first, 9 after one second and 0 after ten; Close follows that last tick with no further wait.
void ChallengeResurrectPage::StartCountdown() {
  // A repeated start drops the earlier clock, since two running together would lower the count
  // twice a second.
  if (sequenceClock_) sequenceClock_->Kill();
  auto sequence = engine::Sequence::Create();
  engine::NodeRef<ChallengeResurrectPage> self(this);
  for (int i = 0; i < clockCount; ++i) {
    sequence->AppendInterval(kTick);
    sequence->AppendCallback([self] {
      if (self) self->Tick();
    });
  }
  sequence->AppendCallback([self] {
    if (self) self->Close();
  });
  sequence->SetLink(this);
  // A dialog may have opened during the entrance, when there was no clock for its event to pause.
  if (dialogsOpen_) sequence->Pause();
  sequenceClock_ = sequence;
}

void ChallengeResurrectPage::Tick() {
  --countdown_;
  ShowCount();
  if (Sound* sound = Sound::Instance()) sound->Play(Sound::Others::countdown, 1);
}

void ChallengeResurrectPage::ShowCount() { textCountDown_->SetString(std::to_string(countdown_)); }

void ChallengeResurrectPage::OnClickOk() {
  if (finishing_) return;
  Sound::PlayDefaultButton();
  // The branch follows the offer fixed in Init, so a video offer never charges gems. Showing the
  // video does not end the page; that is left to the finished-video subscription made in OnCreate.
  if (isRewardLoaded_) {
    if (AdmobController* ads = AdmobController::instance())
      ads->ShowRewardBasedVideo(RewardRequestSource::Resurrect);
    return;
  }
  // The run continues only if the debit succeeds. Otherwise the page stays up and the shop opens.
  if (CurrencyController::DebitBalance(ChallengeStrategy::resurrectGem)) {
    Resurrect();
    return;
  }
  // The shop holds the clock while it is open, so the offer waits for the player's return.
  if (DialogController* dialogs = DialogController::instance())
    dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
}

void ChallengeResurrectPage::OnClickNo() {
  if (finishing_) return;
  Sound::PlayDefaultButton();
  Close();
}

void ChallengeResurrectPage::Close() { Finish(onClose_); }

void ChallengeResurrectPage::Resurrect() { Finish(onResurrect_); }

// `outcome` is a copy of the stored callback, so it can be handed to the exit animation
// independently of the member.
void ChallengeResurrectPage::Finish(std::function<void()> outcome) {
  // The clock's last tick and a press in the same frame must not end the offer twice.
  if (finishing_) return;
  // Set before Hide, so presses during the exit animation are ignored.
  finishing_ = true;
  Hide(std::move(outcome));
}

void ChallengeResurrectPage::Hide(std::function<void()> action) {
  if (sequenceClock_) {
    // The clock stops before the exit plays, so no tick sounds and no count changes while the page
    // leaves. Clearing the pointer also gives the dialog events nothing to pause or resume.
    sequenceClock_->Kill();
    sequenceClock_.reset();
  }
  PlayHide(std::move(action));
}

}  // namespace tarvex
