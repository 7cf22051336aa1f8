/*
 * Lets the number of waiting rewards from AchievementStrategy drive the picture, the light and the
 * badge, while visibility is a separate question to the same class. OnStart subscribes UpdateUI to
 * progress changes.
 */
#include "screens/AchievementButton.h"

#include "engine/ui/Button.h"
#include "rules/AchievementStrategy.h"
#include "screens/BadgeNumber.h"
#include "screens/CUtils.h"

namespace tarvex {
namespace {
using Corvane::Strategy::AchievementStrategy;
}  // namespace

void AchievementButton::OnStart() {
  HomeBadgeButton::OnStart();
  // The callback captures this, so the subscription must not outlive the button.
  Keep(AchievementStrategy::OnAchievementProgressChanged().Subscribe([this] { UpdateUI(); }));
}

void AchievementButton::OnClick() { CUtils::LoadScene(kAchievementScene, true); }

void AchievementButton::UpdateVisible() {
  SetActive(AchievementStrategy::IsShowAchievementButton());
}

void AchievementButton::UpdateUI() {
  const int waiting = AchievementStrategy::CheckChievementComplete();
  button()->SetPicture(Sprite(waiting > 0));
  imageLight()->SetActive(waiting > 0);
  badgeNumber()->SetActive(waiting > 0);
  if (waiting > 0) {
    badgeNumber()->SetNumber(waiting);
  } else {
    // The badge is already inactive here; this clears the old number from it.
    badgeNumber()->SetComplete();
  }
}

}  // namespace tarvex
