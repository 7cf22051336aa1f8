/*
 * On start, the stored level and mode decide whether a dialog opens by itself. The rating and
 * guide checks are independent, so one start can schedule both. Each goes through a timer to the
 * DialogController, which closes a dialog already in front.
 */
#include "screens/DialogChecker.h"

#include <algorithm>

#include "engine/runtime/App.h"
#include "engine/runtime/Timer.h"
#include "persistence/Prefs.h"
#include "rules/DailyChallengeStrategy.h"
#include "screens/CUtils.h"
#include "screens/Dialog.h"
#include "screens/DialogController.h"

namespace tarvex {
namespace {
void ShowLater(engine::Node* owner, DialogType type) {
  if (engine::App* app = engine::App::Instance()) Dialog::Prepare(app->GetGraphics());
  engine::Timer::Schedule(owner, DialogChecker::kDelay, [type] {
    // Looked up when the timer fires, not when it is set; with no controller by then, nothing
    // shows.
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(type, DialogShow::REPLACE_CURRENT);
  });
}
}  // namespace

DialogChecker::DialogChecker() : engine::Node("DialogChecker") {}

void DialogChecker::OnStart() {
  // The list counts levels from one: a stored 7 becomes 8 and matches.
  const int level = Prefs::currentLevel() + 1;
  if (std::find(showRateDialogLevels.begin(), showRateDialogLevels.end(), level) !=
          showRateDialogLevels.end() &&
      !CUtils::IsGameRated())
    ShowRateDialog();
  const Level::LevelMode mode = Prefs::GetCurrentMode();
  // Relies on the level modes' values lying below Daily.
  if (static_cast<int>(mode) < static_cast<int>(Level::LevelMode::Daily)) {
    if (checkGuide) checkGuide(*this);
  } else if (mode == Level::LevelMode::Daily &&
             Corvane::Strategy::DailyChallengeStrategy::IsInitialized() &&
             !Corvane::Strategy::DailyChallengeStrategy::IsGuideDone()) {
    ShowGuideDialog();
  }
}

void DialogChecker::ShowRateDialog() { ShowLater(this, DialogType::RateGame); }

void DialogChecker::ShowGuideDialog() { ShowLater(this, DialogType::Guide); }

}  // namespace tarvex
