/*
 * Builds the screen where a level is picked: OnCreate lays out the background, a title bar with
 * two buttons, and a scrolling grid of LevelItem nodes. The first OnUpdate scrolls the grid to the
 * row of the unlocked level; after that, OnUpdate only watches the back key. OnBannerChanged
 * refits the list when the ad banner comes or goes.
 */
#include "screens/SelectLevelControler.h"

#include <algorithm>

#include "core/InputController.h"
#include "engine/runtime/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "screens/BreathVideoButton.h"
#include "screens/CUtils.h"
#include "screens/FlowStyle.h"
#include "screens/LevelItem.h"
#include "screens/Sound.h"
#include "screens/WorldController.h"
#include "services/ads/AdBanner.h"

namespace tarvex {
namespace {
constexpr int kWorldScene = 2;
// Height of the strip above the list. The title and both buttons sit on its middle line, 130 units
// below the canvas top, and both list layout calls need the same value.
constexpr float kTopBar = 260;
}  // namespace

SelectLevelControler::SelectLevelControler()
    : BaseController("SelectLevelControler", kSceneName, Music::Type::None) {}

void SelectLevelControler::OnCreate() {
  BaseController::OnCreate();
  SetPivot({0, 0});
  SetStretch();
  // Without a live App the layout uses 1080 by 1920, the same fallback as OnBannerChanged, so both
  // size the list for one canvas.
  engine::Vec2 canvas =
      engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};
  Create<engine::Image>("Background", FlowStyle::kBackground)->SetStretch();

  auto* banner = Create<engine::Image>("TitleBanner", "Art/Screens/title_banner.svg");
  banner->SetSize({900, 150});
  banner->SetLocalPosition({canvas.x / 2, canvas.y - kTopBar / 2});
  LocalizationText::Bind(
      *FlowStyle::AddText(*banner, "Title", "", 80, FlowStyle::kBrown, {620, 110}),
      Config::GetWorldName(Prefs::GetCurrentMode(), Prefs::currentWorld()));
  back_ = FlowStyle::AddBackButton(*this, "Art/Screens/button_menu.svg",
                                   {90, canvas.y - kTopBar / 2}, kWorldScene);

  FlowStyle::SetUpVideoButton(
      *Create<BreathVideoButton>("VideoButton", FlowStyle::kVideoButtonPicture),
      {canvas.x - 90, canvas.y - kTopBar / 2}, RewardRequestSource::SelectLevel);

  scrollRect_ = FlowStyle::AddList(*this, canvas, kTopBar);
  engine::Node* content = scrollRect_->Content();
  int count = Config::GetLevelCount();
  // Rounds up so a partly filled last row counts: 10 levels in 4 columns give (10 + 3) / 4 = 3
  // rows.
  int rows = (count + kColumns - 1) / kColumns;
  // Never shorter than the view. The extra 40 units leave a margin of 20 above the first row and
  // 20 below the last.
  content->SetSize({canvas.x, std::max(scrollRect_->Size().y, rows * kPitch + 40)});
  // Centre of the first column, chosen so the grid is centred: on a 1080 canvas it is 540 - 330 =
  // 210, and the columns stand at 210, 430, 650 and 870.
  float left = canvas.x / 2 - (kColumns - 1) * kPitch / 2;
  for (int i = 0; i < count; ++i) {
    auto* item = content->Create<LevelItem>();
    int row = i / kColumns, column = i % kColumns;
    // Rows go down from the top of the content, so y is negative: row 0 is centred at -130 and row
    // 1 at -350.
    item->SetLocalPosition({left + static_cast<float>(column) * kPitch,
                            -(static_cast<float>(row) + 0.5f) * kPitch - 20});
    items_.push_back(item);
  }
}

void SelectLevelControler::OnUpdate(float) {
  // The flag limits this to one run, so later frames do not pull the list back from where the
  // player has scrolled it.
  if (!scrolled_) {
    scrolled_ = true;
    int rows = (static_cast<int>(items_.size()) + kColumns - 1) / kColumns;
    int target = std::clamp(Prefs::unlockedLevel(), 0, static_cast<int>(items_.size()) - 1);
    WorldController::ScrollTo(*scrollRect_, target / kColumns, rows, kPitch);
  }
  InputController* input = InputController::Instance();
  if (input && input->GetKeyDown(InputController::BackKey)) CUtils::LoadScene(kWorldScene, true);
}

void SelectLevelControler::OnBannerChanged(bool visible) {
  BaseController::OnBannerChanged(visible);
  // The list ends above the banner, so its last row can still be reached.
  engine::App* app = engine::App::Instance();
  engine::Vec2 canvas = app ? app->CanvasSize() : engine::Vec2{1080, 1920};
  FlowStyle::FitList(*scrollRect_, canvas, kTopBar, visible ? AdBanner::kHeight : 0);
}

}  // namespace tarvex
