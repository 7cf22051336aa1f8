#include "screens/HomeController.h"

#include "core/InputController.h"
#include "engine/base/DateTime.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "persistence/Prefs.h"
#include "rules/TimeStrategy.h"
#include "scene/FlowStyle.h"
#include "scene/header/Localize.h"
#include "screens/CUtils.h"
#include "screens/DialogController.h"
#include "screens/Sound.h"
#include "screens/ToggleMusic.h"
#include "screens/ToggleSound.h"
#include "screens/Utils.h"

namespace tarvex {
namespace {
constexpr int kWorldScene = 2;
constexpr int kGameScene = 4;
constexpr float kModeTop = 40;
constexpr float kModePitch = 190;

const char* ModeName(int index) {
  switch (index) {
    case HomeController::CLASSIC:
      return "Classic";
    case HomeController::STAR:
      return "Star";
    case HomeController::ROTATION:
      return "Rotation";
    case HomeController::MOVING:
      return "Moving";
    case HomeController::CHALLENGE:
      return "Challenge";
    default:
      return nullptr;
  }
}
}  // namespace

HomeController::HomeController()
    : BaseController("HomeController", kSceneName, Music::Type::None) {}

void HomeController::OnCreate() {
  BaseController::OnCreate();
  // A new day may have begun while the game was in the background.
  Corvane::Strategy::TimeStrategy::UpdateTime(engine::DateTime::Now());
  SetPivot({0, 0});
  SetStretch();
  Create<engine::Image>("Background", FlowStyle::kBackground)->SetStretch();

  auto* page = Create<engine::Node>("Page");
  page->SetSize({1080, 1920});
  page->SetAnchor({0.5f, 0.5f});

  title_ = page->Create<engine::Node>("Title");
  title_->SetLocalPosition({0, 620});
  auto* logo = title_->Create<engine::Image>("Logo", "Art/Loading/logo.svg");
  logo->SetSize({640, 360});
  logo->SetPreserveAspect(true);
  logo->SetLocalPosition({0, 40});
  FlowStyle::AddText(*title_, "TitleText", "Tarvex Ball", 120, FlowStyle::kCream, {1000, 160})
      ->SetLocalPosition({0, -190});

  playButton_ = page->Create<engine::Button>("playButton", "Art/Screens/button_wide_green.svg");
  playButton_->SetSize({760, 200});
  playButton_->SetLocalPosition({0, 230});
  FlowStyle::AddText(*playButton_, "Label", Localize("PLAY"), 96, FlowStyle::kCream, {600, 150});
  clicks_.push_back(playButton_->onClick.Subscribe([this] { OnPlayClick(); }));

  modes_ = page->Create<engine::Node>("modes");
  modes_->SetLocalPosition({0, kModeTop});
  AddModeButton("Classic", "CLASSIC", CLASSIC, 0);
  AddModeButton("Star", "STAR", STAR, -kModePitch);
  AddModeButton("Rotation", "ROTATION", ROTATION, -2 * kModePitch);
  AddModeButton("Moving", "MOVING", MOVING, -3 * kModePitch);
  // The challenge row waits for the challenge rules to be switched on for this player.
  challengeModeLine_ = modes_->Create<engine::Node>("challengeModeLine");
  challengeModeLine_->SetActive(false);

  auto* buttons = page->Create<engine::Node>("buttons");
  buttons->SetLocalPosition({0, -780});
  auto* music = buttons->Create<ToggleMusic>();
  music->SetSize({130, 130});
  music->SetLocalPosition({-90, 0});
  auto* sound = buttons->Create<ToggleSound>();
  sound->SetSize({130, 130});
  sound->SetLocalPosition({90, 0});
}

engine::Button* HomeController::AddModeButton(const std::string& name, const std::string& label,
                                              int index, float y) {
  auto* button = modes_->Create<engine::Button>(name, "Art/Screens/button_wide.svg");
  button->SetSize({680, 152});
  button->SetLocalPosition({0, y});
  FlowStyle::AddText(*button, "Label", Localize(label), 68, FlowStyle::kBrown, {560, 110});
  clicks_.push_back(button->onClick.Subscribe([this, index] { OnClick(index); }));
  return button;
}

void HomeController::OnStart() {
  BaseController::OnStart();
  engine::Vec2 rest = playButton_->LocalPosition();
  playButton_->SetLocalPosition(rest - engine::Vec2{kSlide, 0});
  engine::DOLocalMoveX(*playButton_, rest.x, kSlideSeconds)
      ->SetDelay(kSlideSeconds)
      .SetEase(engine::Ease::OutBack);
  Zentrik::Utils::SetMusic();
  if (numofEnterScene() <= 1) {
    Prefs::setCurrentMode("Star");
    CUtils::LoadScene(kGameScene, false);
  }
}

void HomeController::OnUpdate(float) {
  InputController* input = InputController::Instance();
  if (!input || !input->GetKeyDown(InputController::BackKey)) return;
  if (DialogController* dialogs = DialogController::instance()) {
    if (!dialogs->IsDialogShowing())
      dialogs->ShowDialog(DialogType::QuitGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  }
}

void HomeController::OnClick(int index) {
  if (index == FACEBOOK) {
    CUtils::LikeFacebookPage(ConfigController::Config().facebookPageID);
  } else if (const char* mode = ModeName(index)) {
    Prefs::setCurrentMode(mode);
    CUtils::LoadScene(index == CHALLENGE ? kGameScene : kWorldScene, true);
  }
  Sound::PlayDefaultButton();
}

void HomeController::OnPlayClick() {
  Prefs::setCurrentMode(Prefs::continuePlayMode());
  Prefs::setCurrentWorld(Prefs::continuePlayWorld());
  Prefs::setCurrentLevel(Prefs::continuePlayLevel());
  engine::DOLocalMoveX(*playButton_, playButton_->LocalPosition().x + kSlide, kSlideSeconds)
      ->SetEase(engine::Ease::InBack);
  bool worldLeft = Prefs::currentWorld() < Config::GetWorldCount(Prefs::GetCurrentMode());
  CUtils::LoadScene(worldLeft ? kGameScene : kWorldScene, true);
  Sound::PlayDefaultButton();
}

}  // namespace tarvex
