/*
 * Builds the scrolling list of worlds for the current mode, slides its rows in from the right and
 * opens it at the current world. OnCreate makes one WorldItem per configured world at its resting
 * place, OnStart moves the rows one canvas width aside and schedules their return, and the first
 * OnUpdate sets the scroll position. The rows belong to the scroll view's content, and items_
 * holds plain pointers to them in creation order. Each row takes its world number from its place
 * among its siblings, so that order must stay the world order.
 */
#include "screens/WorldController.h"

#include <algorithm>

#include "core/InputController.h"
#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "screens/CUtils.h"
#include "screens/FlowStyle.h"
#include "screens/JiggleVideoButton.h"
#include "screens/Sound.h"
#include "screens/WorldItem.h"
#include "services/ads/AdBanner.h"

namespace tarvex {
namespace {
constexpr int kHomeScene = 1;
constexpr float kTopBar = 260;

engine::Vec2 Canvas() {
  // Without an App the layout falls back to a 1080 x 1920 canvas.
  return engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};
}

// The banner names the mode whose worlds are listed.
const char* ModeTitle(Level::LevelMode mode) {
  switch (mode) {
    case Level::LevelMode::Star:
      return engine::LocalizationKey("Star");
    case Level::LevelMode::Rotation:
      return engine::LocalizationKey("Rotation");
    case Level::LevelMode::Moving:
      return engine::LocalizationKey("Moving");
    default:
      return engine::LocalizationKey("Classic");
  }
}
}  // namespace

WorldController* WorldController::instance = nullptr;

WorldController::WorldController()
    : BaseController("WorldController", kSceneName, Music::Type::None) {}

WorldController::~WorldController() {
  // Cleared only when it still points here, so a controller that registered later keeps its entry.
  if (instance == this) instance = nullptr;
}

void WorldController::OnCreate() {
  BaseController::OnCreate();
  instance = this;
  // With the pivot in the lower left corner, child positions count up from there: on a 1920 high
  // canvas the title bar is centred at 1920 - 130 = 1790.
  SetPivot({0, 0});
  SetStretch();
  engine::Vec2 canvas = Canvas();
  Create<engine::Image>("Background", FlowStyle::kBackground)->SetStretch();

  auto* banner = Create<engine::Image>("TitleBanner", "Art/Screens/title_banner.svg");
  banner->SetSize({900, 150});
  banner->SetLocalPosition({canvas.x / 2, canvas.y - kTopBar / 2});
  LocalizationText::Bind(
      *FlowStyle::AddText(*banner, "Title", "", 80, FlowStyle::kBrown, {620, 110}),
      ModeTitle(Prefs::GetCurrentMode()));
  back_ = FlowStyle::AddBackButton(*this, "Art/Screens/button_home.svg",
                                   {90, canvas.y - kTopBar / 2}, kHomeScene);

  FlowStyle::SetUpVideoButton(
      *Create<JiggleVideoButton>("VideoButton", FlowStyle::kVideoButtonPicture),
      {canvas.x - 90, canvas.y - kTopBar / 2}, RewardRequestSource::SelectWorld);

  scrollRect_ = FlowStyle::AddList(*this, canvas, kTopBar);
  engine::Node* content = scrollRect_->Content();
  int count = Config::GetWorldCount(Prefs::GetCurrentMode());
  // Never shorter than the viewport. Five worlds need 5 * 250 + 40 = 1290, which leaves 20 free
  // above the first row's slot and 20 below the last.
  content->SetSize({canvas.x, std::max(scrollRect_->Size().y, count * kPitch + 40)});
  for (int i = 0; i < count; ++i) {
    auto* item = content->Create<WorldItem>();
    // Rows run downwards from the top of the content: row 0 is centred at -145, row 1 at -395.
    item->SetLocalPosition({canvas.x / 2, -(static_cast<float>(i) + 0.5f) * kPitch - 20});
    items_.push_back(item);
  }
}

void WorldController::OnStart() {
  BaseController::OnStart();
  float width = Canvas().x;
  // All rows are moved before the first timer can fire, so none shows at its resting place and
  // then jumps. On a 1080 wide canvas x goes from 540 to 1620.
  for (WorldItem* item : items_)
    item->SetLocalPosition(item->LocalPosition() + engine::Vec2{width, 0});
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // The timer holds a reference that is tested when it fires, so a row that is gone by then is
    // skipped.
    engine::NodeRef<WorldItem> item(items_[i]);
    // Row 0 starts after 0.1 s and row 4 after 0.1 + 4 * 0.05 = 0.3 s.
    float at = kEntryDelay + static_cast<float>(i) * kEntryGap;
    engine::Timer::Schedule(this, at, [item, width] {
      if (item) engine::DOLocalMoveX(*item, width / 2, kEntrySlide)->SetEase(engine::Ease::OutQuad);
    });
  }
}

void WorldController::OnUpdate(float) {
  // The list is positioned once its first frame has been laid out.
  if (!scrolled_) {
    // Set once and not cleared here, so later frames leave the player's own scrolling alone.
    scrolled_ = true;
    ScrollTo(*scrollRect_, Prefs::currentWorld(), static_cast<int>(items_.size()), kPitch);
  }
  InputController* input = InputController::Instance();
  if (input && input->GetKeyDown(InputController::BackKey)) CUtils::LoadScene(kHomeScene, true);
}

void WorldController::ScrollTo(engine::ScrollView& view, int index, int count, float pitch) {
  engine::Node* content = view.Content();
  // An empty list must leave here, because the clamp below needs count - 1 to be at least 0.
  if (!content || count <= 0) return;
  int i = std::clamp(index, 0, count - 1);
  float hidden = content->Size().y - view.Size().y;
  // When everything fits there is nothing to scroll, and the division below would have no valid
  // divisor.
  if (hidden <= 0) return;
  float centre = (static_cast<float>(i) + 0.5f) * pitch;
  // With 10 rows of 250, a content height of 2540 and a viewport of 1600, 940 is hidden. Index 5
  // has its centre at 1375, so the offset is 575 and the position 1 - 575 / 940, about 0.39. Index
  // 0 clamps to offset 0, which is position 1 at the top, and index 9 clamps to 940, which is
  // position 0 at the bottom.
  float offset = std::clamp(centre - 0.5f * view.Size().y, 0.0f, hidden);
  view.SetVerticalNormalizedPosition(1 - offset / hidden);
}

void WorldController::UpdateUI() {
  for (WorldItem* item : items_) item->UpdateUI();
}

void WorldController::OnDestroy() {
  if (instance == this) instance = nullptr;
  BaseController::OnDestroy();
}

void WorldController::OnBannerChanged(bool visible) {
  BaseController::OnBannerChanged(visible);
  // The list ends above the banner, so its last row can still be reached.
  engine::App* app = engine::App::Instance();
  engine::Vec2 canvas = app ? app->CanvasSize() : engine::Vec2{1080, 1920};
  FlowStyle::FitList(*scrollRect_, canvas, kTopBar, visible ? AdBanner::kHeight : 0);
}

}  // namespace tarvex
