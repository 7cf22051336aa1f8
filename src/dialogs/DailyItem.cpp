/*
 * Draws one calendar day as a stack of board, star background, star, number and frame. OnCreate
 * builds the stack with star and frame invisible, and the setters then change colours and alphas
 * without adding nodes. State, current mark and collected star are set independently, so the
 * caller keeps them consistent.
 */
#include "dialogs/DailyItem.h"

#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "screens/FlowStyle.h"

namespace tarvex {

void DailyItem::OnCreate() {
  SetSize(kSize);
  content_ = Create<engine::Node>("Content");
  imageBoard_ = content_->Create<engine::Image>("ImageBoard", "Art/Daily/day_cell.svg");
  imageBoard_->SetSize(kSize);
  imageStarBottom_ = content_->Create<engine::Image>("ImageStarBottom", "Art/Daily/star_bottom.svg");
  imageStarBottom_->SetSize({58, 58});
  imageStarBottom_->SetLocalPosition({0, -20});
  imageStarBottom_->SetTint(colorStarBackground[0]);
  imageStar_ = content_->Create<engine::Image>("ImageStar", "Art/Stars/star.svg");
  imageStar_->SetSize({50, 50});
  imageStar_->SetLocalPosition({0, -20});
  // Hidden through alpha; SetCollected switches it between 0 and 1.
  imageStar_->SetAlpha(0);
  textDay_ = FlowStyle::AddText(*content_, "TextDay", "", 40, FlowStyle::kBrown, {90, 46});
  // One size for every day: each size a text is fitted at costs a font of its own.
  textDay_->SetBestFit(false);
  textDay_->SetLocalPosition({0, 26});
  imageBorder_ = content_->Create<engine::Image>("ImageBorder", "Art/Daily/day_border.svg");
  imageBorder_->SetSize(kSize);
  imageBorder_->SetAlpha(0);
}

DailyItem& DailyItem::SetDay(int day) {
  day_ = day;
  textDay_->SetString(fmt::format("{0}", day));
  return *this;
}

DailyItem& DailyItem::SetScale(float scale) {
  SetLocalScale(scale);
  return *this;
}

// Records the state and colours the number only. The white of Now needs the green board from
// SetCurrent(true), so the two belong together.
DailyItem& DailyItem::SetState(DayState state) {
  state_ = state;
  switch (state) {
    case DayState::Future:
      textDay_->SetColor(colorFuture);
      break;
    case DayState::Now:
      textDay_->SetColor(engine::Color::White());
      break;
    case DayState::Past:
      // Past sets no colour: a new item keeps the brown from OnCreate.
      break;
  }
  return *this;
}

// Marks or unmarks the day as today. The board changes at once in either case; duration applies to
// the frame and the star's background.
DailyItem& DailyItem::SetCurrent(bool current, float duration) {
  // Both tweens are stopped first, since one still running would overwrite the values set below.
  if (border_) border_->Kill();
  if (starBack_) starBack_->Kill();
  const engine::Color back = colorStarBackground[current ? 1 : 0];
  // Today's number stands on a green board so that it reads in white.
  imageBoard_->SetTint(current ? engine::Color{120, 200, 90, 255} : engine::Color::White());
  // A duration of 0, which the calendar uses while it is built, sets the end values directly
  // without tweens.
  if (duration <= 0) {
    imageBorder_->SetAlpha(current ? 1 : 0);
    imageStarBottom_->SetTint(back);
    return *this;
  }
  border_ = engine::DOFade(*imageBorder_, current ? 1 : 0, duration);
  // The colour tween reads and writes through a NodeRef, so it does no harm if the image is
  // destroyed before it ends.
  engine::NodeRef<engine::Image> bottom(imageStarBottom_);
  starBack_ = engine::DOColor(
      *imageStarBottom_, [bottom] { return bottom ? bottom->Tint() : engine::Color::White(); },
      [bottom](engine::Color c) {
        if (bottom) bottom->SetTint(c);
      },
      back, duration);
  return *this;
}

void DailyItem::SetCollected(bool collected) {
  isCollected_ = collected;
  imageStar_->SetAlpha(collected ? 1 : 0);
}

}  // namespace tarvex
