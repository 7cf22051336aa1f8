#include "screens/HomeController.h"

#include "core/InputController.h"
#include "engine/base/DateTime.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "localization/LocalizationRectTransformAdapter.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/ChallengeStrategy.h"
#include "rules/DailyRewardStrategy.h"
#include "rules/ThemeStrategy.h"
#include "rules/TimeStrategy.h"
#include "screens/AchievementButton.h"
#include "screens/ButtonShop.h"
#include "screens/CUtils.h"
#include "screens/DailyChallengeButton.h"
#include "screens/DialogController.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"
#include "screens/TarvexBallTitle.h"
#include "screens/ToggleMusic.h"
#include "screens/ToggleSound.h"
#include "screens/Utils.h"
#include "services/ads/AdmobController.h"
#include "services/analytics/FlurryAnalyticsManager.h"

namespace tarvex {
namespace {
constexpr int kWorldScene = 2;
constexpr int kGameScene = 4;
// The title hangs from the top edge and the small buttons stand on the bottom edge; the play and
// mode buttons keep to the middle of any screen shape.
constexpr float kTitleFromTop = -340;
constexpr float kButtonsFromBottom = 180;
constexpr float kModeTop = 40;
constexpr float kModePitch = 190;
constexpr float kButtonsBannerLift = 80;
// The calendar and the trophy hang from the top like the title, so a tall screen keeps them in
// the corner rather than beside the title.
constexpr float kCornerX = -420;
constexpr float kDailyFromTop = -110;
constexpr float kAchievementsFromTop = -300;
// The small buttons' row is centred under the modes, one pitch apart.
constexpr float kSmallButtonPitch = 180;
// With the challenge row the page closes up.
constexpr float kTightScale = 0.97f;
constexpr float kTightPlayY = 300;
constexpr float kTightTitleFromTop = -267;
constexpr float kTightModeTop = 110;
constexpr float kTightModePitch = 167;

HomeController*& Instance() {
  static HomeController* instance = nullptr;
  return instance;
}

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

HomeController::HomeController() : BaseController("HomeController", kSceneName, Music::Type::None) {
  Instance() = this;
}

HomeController::~HomeController() {
  if (Instance() == this) Instance() = nullptr;
}

HomeController* HomeController::instance() { return Instance(); }

void HomeController::OnCreate() {
  BaseController::OnCreate();
  // A new day may have begun while the game was in the background.
  Corvane::Strategy::TimeStrategy::UpdateTime(engine::DateTime::Now());
  SetPivot({0, 0});
  SetStretch();
  Create<engine::Image>("Background", FlowStyle::kBackground)->SetStretch();

  auto* page = Create<engine::Node>("Page");
  page->SetStretch();

  title_ = page->Create<engine::Node>("Title");
  title_->SetAnchor({0.5f, 1}, {0, kTitleFromTop});
  title_->Create<TarvexBallTitle>()->SetLocalPosition({0, 40});
  FlowStyle::AddText(*title_, "TitleText", "Tarvex Ball", 120, FlowStyle::kCream, {1000, 160})
      ->SetLocalPosition({0, -190});

  playButton_ = page->Create<engine::Button>("playButton", "Art/Screens/button_wide_green.svg");
  playButton_->SetSize({760, 200});
  playButton_->SetLocalPosition({0, 230});
  LocalizationText::Bind(
      *FlowStyle::AddText(*playButton_, "Label", "", 96, FlowStyle::kCream, {600, 150}), "PLAY");
  clicks_.push_back(playButton_->onClick.Subscribe([this] { OnPlayClick(); }));

  modes_ = page->Create<engine::Node>("modes");
  modes_->SetLocalPosition({0, kModeTop});
  AddModeButton(*modes_, "Classic", engine::LocalizationKey("CLASSIC"), CLASSIC);
  AddModeButton(*modes_, "Star", engine::LocalizationKey("STAR"), STAR);
  AddModeButton(*modes_, "Rotation", engine::LocalizationKey("ROTATION"), ROTATION);
  AddModeButton(*modes_, "Moving", engine::LocalizationKey("MOVING"), MOVING);
  // The challenge row shows only where the challenge rules are on for this player.
  challengeModeLine_ = modes_->Create<engine::Node>("challengeModeLine");
  AddModeButton(*challengeModeLine_, "Challenge", engine::LocalizationKey("CHALLENGE"), CHALLENGE);
  challengeModeLine_->SetActive(false);
  LayoutModes(kModePitch);

  auto* buttons = page->Create<engine::Node>("buttons");
  buttons->SetAnchor({0.5f, 0}, {0, kButtonsFromBottom});
  // The small buttons step up over a banner.
  auto* buttonsWithBanner = page->Create<engine::Node>("buttonsWithBanner");
  buttonsWithBanner->SetAnchor({0.5f, 0}, {0, kButtonsFromBottom + kButtonsBannerLift});
  AddBannerPair(buttons, buttonsWithBanner);
  auto* music = buttons->Create<ToggleMusic>();
  music->SetSize({130, 130});
  music->SetLocalPosition({-kSmallButtonPitch, 0});
  auto* sound = buttons->Create<ToggleSound>();
  sound->SetSize({130, 130});
  sound->SetLocalPosition({0, 0});
  auto* shop = buttons->Create<ButtonShop>();
  shop->SetLocalPosition({kSmallButtonPitch, 0});
  imageNew_ = shop->imageNew();

  // The daily puzzle's calendar and the achievements stand in the top left corner; each shows
  // itself once the player has got that far.
  auto* daily = page->Create<DailyChallengeButton>();
  daily->SetAnchor({0.5f, 1}, {kCornerX, kDailyFromTop});
  auto* achievements = page->Create<AchievementButton>();
  achievements->SetAnchor({0.5f, 1}, {kCornerX, kAchievementsFromTop});
  // A right-to-left reader finds the corner buttons on the right and the row the other way round.
  for (engine::Node* node :
       std::initializer_list<engine::Node*>{daily, achievements, music, sound, shop})
    LocalizationRectTransformAdapter::MirrorForRightToLeft(*node);
}

engine::Button* HomeController::AddModeButton(engine::Node& parent, const std::string& name,
                                              const std::string& label, int index) {
  // The timed run stands apart from the four level modes.
  const bool challenge = index == CHALLENGE;
  auto* button = parent.Create<engine::Button>(
      name, challenge ? "Art/Screens/button_wide_green.svg" : "Art/Screens/button_wide.svg");
  button->SetSize({680, 152});
  auto* text = FlowStyle::AddText(*button, "Label", "", 68,
                                  challenge ? FlowStyle::kCream : FlowStyle::kBrown, {560, 110});
  LocalizationText::Bind(*text, label);
  modeButtons_.push_back(button);
  clicks_.push_back(button->onClick.Subscribe([this, index] { OnClick(index); }));
  return button;
}

void HomeController::LayoutModes(float pitch) {
  for (std::size_t i = 0; i < modeButtons_.size(); ++i)
    modeButtons_[i]->SetLocalPosition({0, -pitch * static_cast<float>(i)});
}

void HomeController::UpdateContrastUI() {
  if (!Corvane::Strategy::ChallengeStrategy::IsInitialized()) return;
  // Both looks share this page, so both close up to make room for the fifth mode.
  playButton_->SetLocalScale(kTightScale);
  playButton_->SetLocalPosition({0, kTightPlayY});
  title_->SetAnchoredPosition({0, kTightTitleFromTop});
  modes_->SetLocalScale(kTightScale);
  modes_->SetLocalPosition({0, kTightModeTop});
  LayoutModes(kTightModePitch);
  challengeModeLine_->SetActive(true);
}

void HomeController::OnStart() {
  BaseController::OnStart();
  UpdateContrastUI();
  engine::Vec2 rest = playButton_->LocalPosition();
  playButton_->SetLocalPosition(rest - engine::Vec2{kSlide, 0});
  engine::DOLocalMoveX(*playButton_, rest.x, kSlideSeconds)
      ->SetDelay(kSlideSeconds)
      .SetEase(engine::Ease::OutBack);
  Zentrik::Utils::SetMusic();
  if (AdmobController* ads = AdmobController::instance()) ads->InitializeAds();
  FlurryAnalyticsManager::CancelLocked();
  imageNew_->SetActive(Corvane::Strategy::ThemeStrategy::isInitialized());
  if (Corvane::Strategy::DailyRewardStrategy::IsShowDailyReward()) {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::DailyReward, DialogShow::REPLACE_CURRENT);
  }
  if (LeavesAtOnce()) {
    FlurryAnalyticsManager::LogPageGame();
    Prefs::setCurrentMode("Star");
    CUtils::LoadScene(kGameScene, false);
  }
  UpdateImageNew();
}

void HomeController::UpdateImageNew() {
  if (DataManager::HasPrefKey(DataManager::kShopBallButtonBadge)) imageNew_->SetActive(false);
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
