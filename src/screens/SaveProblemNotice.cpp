/*
 * Polls the default prefs store every frame and turns a saving notice into a translated toast.
 */
#include "screens/SaveProblemNotice.h"

#include "engine/base/PrefsStore.h"
#include "localization/LocalizationController.h"
#include "screens/Toast.h"

namespace tarvex {

SaveProblemNotice::SaveProblemNotice() : engine::Node("SaveProblemNotice") {}

void SaveProblemNotice::OnUpdate(float) {
  // Checked before the notice is taken, so it isn't used up with no toast to show it.
  if (!Toast::instance() || !engine::PrefsStore::HasDefault()) return;
  if (engine::PrefsStore::Default().TakeSavingNotice().empty()) return;
  Toast::ShowMessage(LocalizationController::GetText(kMessage), kSeconds);
}

}  // namespace tarvex
