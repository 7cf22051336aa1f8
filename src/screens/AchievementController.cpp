/*
 * Builds the achievements screen in OnCreate, with one AchievementItem per type at a fixed place
 * in a scrolling list. The first OnUpdate puts the list at the claimable row nearest the top, and
 * each row calls back through Instance() after a claim to scroll to the next one. UpdateScroll
 * gathers the rows' states, lets NearestClaimable choose, and turns the row's position into a
 * normalised scroll value.
 */
#include "screens/AchievementController.h"

#include <algorithm>
#include <cstdlib>

#include "core/InputController.h"
#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "localization/LocalizationText.h"
#include "rules/AchievementStrategy.h"
#include "screens/AchievementItem.h"
#include "screens/CUtils.h"
#include "screens/FlowStyle.h"

namespace tarvex {
namespace {
constexpr int kHomeScene = 1;
constexpr float kTopBar = 260;
AchievementController* gInstance = nullptr;

engine::Vec2 Canvas() {
  // Falls back to a fixed canvas when no App exists.
  return engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};
}
}  // namespace

AchievementController::AchievementController()
    : BaseController("AchievementController", kSceneName, Music::Type::None) {}

AchievementController::~AchievementController() {
  // Clears the pointer only while it is still ours, so a controller created before this one is
  // destroyed stays registered.
  if (gInstance == this) gInstance = nullptr;
}

AchievementController* AchievementController::Instance() { return gInstance; }

void AchievementController::OnCreate() {
  // Instance() returns null until this point.
  gInstance = this;
  BaseController::OnCreate();
  SetPivot({0, 0});
  SetStretch();
  const engine::Vec2 canvas = Canvas();
  Create<engine::Image>("Background", FlowStyle::kBackground)->SetStretch();
  auto* banner = Create<engine::Image>("TitleBanner", "Art/Screens/title_banner.svg");
  banner->SetSize({900, 150});
  banner->SetLocalPosition({canvas.x / 2, canvas.y - kTopBar / 2});
  LocalizationText::Bind(
      *FlowStyle::AddText(*banner, "Title", "", 72, FlowStyle::kBrown, {620, 110}), "ACHIEVEMENTS");
  back_ = FlowStyle::AddBackButton(*this, "Art/Screens/button_home.svg",
                                   {90, canvas.y - kTopBar / 2}, kHomeScene);

  scrollRect_ = FlowStyle::AddList(*this, canvas, kTopBar);
  engine::Node* content = scrollRect_->Content();
  const int count = Corvane::Strategy::AchievementStrategy::kTypeCount;
  // The extra 40 leaves 20 above the first row and 20 below the last; a short list is stretched to
  // fill the view.
  content->SetSize({canvas.x, std::max(scrollRect_->Size().y, count * kPitch + 40)});
  for (int i = 0; i < count; ++i) {
    auto* item = content->Create<AchievementItem>();
    // Rows hang down from the content's top: row 0 sits at -145, row 1 at -395. A row that hides
    // itself leaves its slot empty.
    item->SetLocalPosition({canvas.x / 2, -(static_cast<float>(i) + 0.5f) * kPitch - 20});
    // The index doubles as the type, so the type values must run from 0 without gaps.
    item->Initialize(i, static_cast<AchievementItem::Type>(i));
    achievementItems_.push_back(item);
  }
}

int AchievementController::NearestClaimable(const std::vector<bool>& claimable, int index) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(claimable.size()); ++i) {
    if (!claimable[static_cast<std::size_t>(i)]) continue;
    // The strict comparison keeps the earlier row on a tie: with rows 1 and 3 claimable and index
    // 2, row 1 wins.
    if (best < 0 || std::abs(i - index) < std::abs(best - index)) best = i;
  }
  return best;
}

void AchievementController::UpdateScroll(int index, bool anim) {
  std::vector<bool> claimable;
  // A hidden row can still carry an old claimable flag, hence the ActiveSelf test. It gets a false
  // entry rather than being left out, so indices match achievementItems_.
  for (AchievementItem* item : achievementItems_)
    claimable.push_back(item->ActiveSelf() && item->IsButtonEnable());
  const int row = NearestClaimable(claimable, index);
  if (row < 0) return;
  engine::Node* content = scrollRect_->Content();
  const float hidden = content->Size().y - scrollRect_->Size().y;
  // Everything fits in the view, and the division below would have nothing to divide by.
  if (hidden <= 0) return;
  const float y = achievementItems_[static_cast<std::size_t>(row)]->LocalPosition().y;
  // The offset that centres the row, held within the list. With a view of 1500 over 1790 of
  // content, hidden is 290: row 3 at -895 gives 145 and so position 0.5, while row 0 clamps to 0
  // and gives 1, the top.
  const float offset = std::clamp(-0.5f * scrollRect_->Size().y - y, 0.0f, hidden);
  const float to = 1 - offset / hidden;
  // An earlier scroll still running would keep overwriting the new position.
  if (scroll_) scroll_->Kill();
  if (!anim) {
    scrollRect_->SetVerticalNormalizedPosition(to);
    return;
  }
  scrollRect_->StopMovement();
  // Dragging would pull against the tween; OnComplete gives control back.
  scrollRect_->SetInteractable(false);
  engine::NodeRef<engine::ScrollView> view(scrollRect_);
  scroll_ = engine::DOValue(
      *scrollRect_, [view] { return view ? view->NormalizedPosition().y : 0.0f; },
      [view](float v) {
        if (view) view->SetVerticalNormalizedPosition(v);
      },
      to, kScrollTime);
  scroll_->SetEase(engine::Ease::InOutSine).OnComplete([view] {
    if (view) view->SetInteractable(true);
  });
}

void AchievementController::OnUpdate(float) {
  // The list is placed once its first frame has been laid out.
  if (!scrolled_) {
    scrolled_ = true;
    UpdateScroll(0, false);
  }
  InputController* input = InputController::Instance();
  if (input && input->GetKeyDown(InputController::BackKey)) CUtils::LoadScene(kHomeScene, true);
}

void AchievementController::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
  BaseController::OnDestroy();
}

}  // namespace tarvex
