#include "screens/DialogChecker.h"

#include <algorithm>

#include "engine/runtime/Timer.h"
#include "persistence/Prefs.h"
#include "screens/CUtils.h"
#include "screens/DialogController.h"

namespace tarvex {
namespace {
void ShowLater(engine::Node* owner, DialogType type) {
  engine::Timer::Schedule(owner, DialogChecker::kDelay, [type] {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(type, DialogShow::REPLACE_CURRENT);
  });
}
}  // namespace

DialogChecker::DialogChecker() : engine::Node("DialogChecker") {}

void DialogChecker::OnStart() {
  const int level = Prefs::currentLevel() + 1;
  if (std::find(showRateDialogLevels.begin(), showRateDialogLevels.end(), level) !=
          showRateDialogLevels.end() &&
      !CUtils::IsGameRated())
    ShowRateDialog();
  // The first-play tutorial check and the daily challenge guide join here with their rules.
}

void DialogChecker::ShowRateDialog() { ShowLater(this, DialogType::RateGame); }

void DialogChecker::ShowGuideDialog() { ShowLater(this, DialogType::Guide); }

}  // namespace tarvex
