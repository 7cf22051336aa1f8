/*
 * Draws one cell of the level grid and opens its level when clicked. The cell takes its level from
 * its place among its siblings, so the order of the grid's children decides which level each one
 * shows. OnCreate builds the label and two rows of stars, and OnStart fills them in through
 * UpdateUI, which compares that level with the stored progress.
 */
#include "screens/LevelItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"
#include "screens/CUtils.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr int kGameScene = 4;
constexpr float kStarEdge = 48;
constexpr float kStarRowY = -50;
}  // namespace

LevelItem::LevelItem() : engine::Button("LevelItem", passed) {}

void LevelItem::OnCreate() {
  engine::Button::OnCreate();
  SetSize({kEdge, kEdge});
  levelName_ = FlowStyle::AddText(*this, "levelName", "", 76, FlowStyle::kCream, {150, 100});
  levelName_->SetLocalPosition({0, 22});
  starsBack_ = Create<engine::Node>("starsBack");
  stars_ = Create<engine::Node>("stars");
  for (int i = 0; i < 3; ++i) {
    // The middle star sits 6 higher than its neighbours: the three land at (-48, -50), (0, -44)
    // and (48, -50).
    engine::Vec2 at{static_cast<float>(i - 1) * kStarEdge, kStarRowY + (i == 1 ? 6.0f : 0.0f)};
    auto* back = starsBack_->Create<engine::Image>("back" + std::to_string(i + 1),
                                                   "Art/Stars/star_slot.svg");
    back->SetSize({kStarEdge, kStarEdge});
    back->SetLocalPosition(at);
    auto* star =
        stars_->Create<engine::Image>("star" + std::to_string(i + 1), "Art/Stars/star.svg");
    star->SetSize({kStarEdge, kStarEdge});
    star->SetLocalPosition(at);
    star_[static_cast<std::size_t>(i)] = star;
  }
}

void LevelItem::OnStart() {
  engine::Button::OnStart();
  click_ = onClick.Subscribe([this] { OnClick(); });
  UpdateUI();
}

void LevelItem::UpdateUI() {
  // Levels count from 0 and labels from 1. With 4 as the unlocked level, cells 0 to 3 are passed,
  // cell 4 is current and later ones are locked and can't be clicked.
  level_ = SiblingIndex();
  levelName_->SetString(std::to_string(level_ + 1));
  int u = Prefs::unlockedLevel();
  bool isPassed = level_ < u;
  bool isCurrent = level_ == u;
  SetPicture(isPassed ? passed : isCurrent ? current : locked);
  SetInteractable(isPassed || isCurrent);
  levelName_->SetActive(isPassed || isCurrent);
  levelName_->SetColor(isPassed ? FlowStyle::kBrown : FlowStyle::kCream);
  starsBack_->SetActive(isPassed || isCurrent);
  stars_->SetActive(isPassed);
  int numStar = Prefs::GetNumStar(Prefs::currentWorld(), level_);
  for (int i = 0; i < 3; ++i) star_[static_cast<std::size_t>(i)]->SetActive(numStar > i);
}

void LevelItem::OnClick() {
  // The level is stored before the scene load is requested; it is the one found by the last
  // UpdateUI.
  Prefs::setCurrentLevel(level_);
  CUtils::LoadScene(kGameScene, true);
  Sound::PlayDefaultButton();
}

}  // namespace tarvex
