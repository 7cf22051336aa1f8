/*
 * Shows the result of a won level and offers the ways on from it. OnCreate builds the stars, the
 * buttons and the two hidden daily lines for either kind of play; OnStart then reads the star
 * counts, picks the daily or the ordinary form, and starts the count-up. The counts must be known
 * before ShowDailyResult and StartStarCountUp, which both compare them. Stars gained over the
 * earlier count land one by one on timers.
 */
#include "dialogs/WinDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "dialogs/DialogButtons.h"
#include "dialogs/LevelTitle.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "rules/DailyChallengeStrategy.h"
#include "screens/CUtils.h"
#include "screens/IGameScreen.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr int kGameScene = 4;
constexpr int kWorldScene = 2;
constexpr float kStarEdge = 190;
constexpr float kStarRowY = 60;
// The daily puzzle's reward line, between the stars and the buttons.
constexpr float kDailyLineY = -95;
constexpr float kCloseUp = 60;
constexpr engine::Vec2 kNextSize{300, 130};

Sound::Others StarSound(int index) {
  switch (index) {
    case 0:
      return Sound::Others::Star1;
    case 1:
      return Sound::Others::Star2;
    default:
      return Sound::Others::Star3;
  }
}
}  // namespace

WinDialog::WinDialog() : Dialog("WinDialog") {}

void WinDialog::Prepare(engine::Graphics& g) {
  Dialog::Prepare(g);
  g.PrepareImage("Art/Stars/star_slot.svg", {kStarEdge, kStarEdge});
  // A star lands from many times its size: the large raster serves every size on the way.
  for (float scale : {1.0f, kStarStartScale}) {
    // At scale 7 the raster is 190 * 7 = 1330 units wide, beside the plain one of 190.
    g.PrepareImage("Art/Stars/star.svg", engine::Vec2{kStarEdge, kStarEdge} * scale);
  }
  for (const char* round : {"button_home", "button_menu", "button_retry"}) {
    g.PrepareImage(std::string("Art/Screens/") + round + ".svg",
                   {DialogButtons::kRoundEdge, DialogButtons::kRoundEdge});
  }
  g.PrepareImage("Art/Dialogs/button_green.svg", kNextSize);
}

void WinDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Node& panel = *Panel();
  // The middle star sits a little higher, as on a podium.
  starPlaces_ = {engine::Vec2{-230, 0}, engine::Vec2{0, 40}, engine::Vec2{230, 0}};
  starBacks_ = panel.Create<engine::Node>("StarBacks");
  starBacks_->SetLocalPosition({0, kStarRowY});
  for (int i = 0; i < 3; ++i) {
    auto place = starPlaces_[static_cast<std::size_t>(i)];
    auto* back = starBacks_->Create<engine::Image>("StarBack" + std::to_string(i),
                                                   "Art/Stars/star_slot.svg");
    back->SetSize({kStarEdge, kStarEdge});
    back->SetLocalPosition(place);
  }
  for (int i = 0; i < 3; ++i) {
    auto* star =
        starBacks_->Create<engine::Image>("Star" + std::to_string(i), "Art/Stars/star.svg");
    star->SetSize({kStarEdge, kStarEdge});
    star->SetLocalPosition(starPlaces_[static_cast<std::size_t>(i)]);
    stars_[static_cast<std::size_t>(i)] = star;
  }
  buttonHome_ = DialogButtons::AddRound(panel, "ButtonHome", "Art/Screens/button_home.svg", -340);
  buttonMenu_ = DialogButtons::AddRound(panel, "ButtonMenu", "Art/Screens/button_menu.svg", -180);
  buttonReplay_ =
      DialogButtons::AddRound(panel, "ButtonReplay", "Art/Screens/button_retry.svg", -20);
  buttonNext_ =
      AddButton("ButtonNext", engine::LocalizationKey("NEXT"), "Art/Dialogs/button_green.svg", 240);
  buttonNext_->SetSize(kNextSize);

  // The message and the reward line share one place and both start hidden; ShowDailyResult turns
  // on at most one of them.
  complete_ = AddMessage();
  complete_->SetName("Complete");
  complete_->SetSize({700, 120});
  complete_->SetLocalPosition({0, kDailyLineY});
  complete_->SetActive(false);
  item_ = panel.Create<engine::Node>("Item");
  item_->SetLocalPosition({0, kDailyLineY});
  auto* icon = item_->Create<engine::Image>("ItemIcon", "Art/Buttons/hint.svg");
  icon->SetSize({100, 100});
  icon->SetLocalPosition({-70, 0});
  textItemCount_ = item_->Create<engine::Text>("TextItemCount");
  textItemCount_->SetSize({200, 100});
  textItemCount_->SetLocalPosition({60, 0});
  textItemCount_->SetStyle(complete_->Style());
  textItemCount_->SetColor(complete_->TextColor());
  item_->SetActive(false);
  clicks_.push_back(DialogButtons::GoHome(*buttonHome_));
  clicks_.push_back(DialogButtons::GoLevelList(*buttonMenu_));
  clicks_.push_back(DialogButtons::Replay(*buttonReplay_));
  clicks_.push_back(buttonNext_->onClick.Subscribe([this] { OnNextClick(); }));
  // The back button follows NEXT here, and ShowDailyResult moves it to home when it hides NEXT.
  SetBackButton(buttonNext_);
}

void WinDialog::OnStart() {
  Dialog::OnStart();
  // Clamped to 0 to 3 because the count-up uses it as a bound when indexing the three stars.
  newStarCount_ =
      std::clamp(Prefs::GetCurrentNumStar(Prefs::currentWorld(), Prefs::currentLevel()), 0, 3);
  // Without a current screen the old count is 0, so all the stars of this play land as new.
  oldStarCount_ = IGameScreen::current ? std::max(0, IGameScreen::current->OldStarCount()) : 0;
  if (Prefs::GetCurrentMode() == Level::LevelMode::Daily) {
    ShowDailyResult();
  } else {
    LevelTitle::Show(*Title(), Prefs::currentLevel());
  }
  StartStarCountUp();
}

void WinDialog::ShowDailyResult() {
  complete_->SetActive(false);
  float rowY = DialogButtons::kRowY;
  // With 2 stars now and 1 before, the message shows; with 3 now and 2 before, the reward line;
  // with 3 before, neither, whatever this play brought.
  if (newStarCount_ != 3 && oldStarCount_ != 3) {
    LocalizationText::Bind(*complete_, "Collect all three stars to earn the daily reward");
    complete_->SetActive(true);
  } else if (oldStarCount_ == 3) {
    // Nothing to tell: the stars and buttons close up in the middle.
    starBacks_->SetLocalPosition({0, kStarRowY + kCloseUp});
    // The row rises by the same 60 units as the stars, so the spacing between them stays
    // unchanged.
    rowY += kCloseUp;
  } else {
    textItemCount_->SetString(
        fmt::format("× {0}", Corvane::Strategy::DailyChallengeStrategy::rewardItemCount));
    item_->SetActive(true);
  }
  SetTitle("Complete");
  buttonMenu_->SetActive(false);
  buttonNext_->SetActive(false);
  buttonHome_->SetActive(true);
  SetBackButton(buttonHome_);
  DialogButtons::CentreRow({buttonHome_, buttonReplay_}, rowY);
}

void WinDialog::StartStarCountUp() {
  // The stars of this play are what ends up showing. With 1 before and 3 now, star 0 stands, star
  // 1 lands at 0.5 seconds and star 2 at 0.8. With 2 before and 1 now, only star 0 stands and
  // nothing lands.
  int firstHidden = oldStarCount_ < newStarCount_ ? oldStarCount_ : newStarCount_;
  for (int i = firstHidden; i < 3; ++i) stars_[static_cast<std::size_t>(i)]->SetActive(false);
  if (oldStarCount_ >= newStarCount_) return;
  for (int i = oldStarCount_; i < newStarCount_; ++i) {
    float at = kStarDelay + static_cast<float>(i - oldStarCount_) * kStarLanding;
    engine::Timer::Schedule(this, at, [this, i] { LandStar(i); });
  }
}

// Puts the star 40 units above its place at seven times its size and alpha 0.3, then moves,
// shrinks and fades it in over the same 0.3 seconds. StartStarCountUp spaces the stars by that
// time too, so one lands as the next begins.
void WinDialog::LandStar(int index) {
  engine::Image* star = stars_[static_cast<std::size_t>(index)];
  engine::Vec2 place = starPlaces_[static_cast<std::size_t>(index)];
  star->SetActive(true);
  star->SetLocalPosition(place + engine::Vec2{0, kStarRise});
  star->SetLocalScale(kStarStartScale);
  star->SetAlpha(kStarStartAlpha);
  engine::DOLocalMove(*star, place, kStarLanding);
  engine::DOScale(*star, 1.0f, kStarLanding);
  engine::DOFade(*star, 1.0f, kStarLanding)->SetUnscaledTime(true);
  if (Sound* sound = Sound::Instance()) sound->Play(StarSound(index), 1);
}

void WinDialog::OnNextClick() {
  Sound::PlayDefaultButton();
  // Levels count from 0: of 100 levels, 98 leads to 99, and 99 leads to the world scene. The
  // current level is advanced before the scene loads.
  if (Prefs::currentLevel() < Config::GetLevelCount() - 1) {
    Prefs::setCurrentLevel(Prefs::currentLevel() + 1);
    CUtils::LoadScene(kGameScene, true);
  } else {
    CUtils::LoadScene(kWorldScene, true);
  }
  Close();
}

}  // namespace tarvex
