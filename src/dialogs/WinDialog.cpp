#include "dialogs/WinDialog.h"

#include <algorithm>

#include "dialogs/DialogButtons.h"
#include "dialogs/LevelTitle.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "scene/MainController.h"
#include "screens/CUtils.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr int kGameScene = 4;
constexpr int kWorldScene = 2;
constexpr float kStarEdge = 190;
constexpr float kStarRowY = 40;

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

void WinDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Node& panel = *Panel();
  // The middle star sits a little higher, as on a podium.
  starPlaces_ = {engine::Vec2{-230, kStarRowY}, engine::Vec2{0, kStarRowY + 40},
                 engine::Vec2{230, kStarRowY}};
  for (int i = 0; i < 3; ++i) {
    auto place = starPlaces_[static_cast<std::size_t>(i)];
    auto* back =
        panel.Create<engine::Image>("StarBack" + std::to_string(i), "Art/Stars/star_slot.svg");
    back->SetSize({kStarEdge, kStarEdge});
    back->SetLocalPosition(place);
  }
  for (int i = 0; i < 3; ++i) {
    auto* star = panel.Create<engine::Image>("Star" + std::to_string(i), "Art/Stars/star.svg");
    star->SetSize({kStarEdge, kStarEdge});
    star->SetLocalPosition(starPlaces_[static_cast<std::size_t>(i)]);
    stars_[static_cast<std::size_t>(i)] = star;
  }
  buttonHome_ = DialogButtons::AddRound(panel, "ButtonHome", "Art/Screens/button_home.svg", -340);
  buttonMenu_ = DialogButtons::AddRound(panel, "ButtonMenu", "Art/Screens/button_menu.svg", -180);
  buttonReplay_ =
      DialogButtons::AddRound(panel, "ButtonReplay", "Art/Screens/button_retry.svg", -20);
  buttonNext_ = AddButton("ButtonNext", "NEXT", "Art/Dialogs/button_green.svg", 240);
  buttonNext_->SetSize({300, 130});
  clicks_.push_back(DialogButtons::GoHome(*buttonHome_));
  clicks_.push_back(DialogButtons::GoLevelList(*buttonMenu_));
  clicks_.push_back(DialogButtons::Replay(*buttonReplay_));
  clicks_.push_back(buttonNext_->onClick.Subscribe([this] { OnNextClick(); }));
}

void WinDialog::OnStart() {
  Dialog::OnStart();
  newStarCount_ =
      std::clamp(Prefs::GetCurrentNumStar(Prefs::currentWorld(), Prefs::currentLevel()), 0, 3);
  oldStarCount_ =
      MainController::instance ? std::max(0, MainController::instance->OldStarCount()) : 0;
  SetTitle(LevelTitle::Text(Prefs::currentLevel()));
  StartStarCountUp();
}

void WinDialog::StartStarCountUp() {
  int firstHidden = oldStarCount_ < newStarCount_ ? oldStarCount_ : newStarCount_;
  for (int i = firstHidden; i < 3; ++i) stars_[static_cast<std::size_t>(i)]->SetActive(false);
  if (oldStarCount_ >= newStarCount_) return;
  for (int i = oldStarCount_; i < newStarCount_; ++i) {
    float at = kStarDelay + static_cast<float>(i - oldStarCount_) * kStarLanding;
    engine::Timer::Schedule(this, at, [this, i] { LandStar(i); });
  }
}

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
  if (Prefs::currentLevel() < Config::GetLevelCount() - 1) {
    Prefs::setCurrentLevel(Prefs::currentLevel() + 1);
    CUtils::LoadScene(kGameScene, true);
  } else {
    CUtils::LoadScene(kWorldScene, true);
  }
  Close();
}

}  // namespace tarvex
