#include "app/FlowScenes.h"

#include <functional>
#include <memory>

#include "core/InputController.h"
#include "diagnostics/TestWidgetHome.h"
#include "diagnostics/TestWidgetLog.h"
#include "dialogs/ChallengeResultDialog.h"
#include "dialogs/DailyChallengeDialog.h"
#include "dialogs/DailyRewardDialog.h"
#include "dialogs/FailedDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/QuitGameDialog.h"
#include "dialogs/RateDialog.h"
#include "dialogs/ShopDialog.h"
#include "dialogs/SkipLevelDialog.h"
#include "dialogs/WinDialog.h"
#include "engine/base/Tasks.h"
#include "engine/runtime/App.h"
#include "engine/runtime/SceneManager.h"
#include "guides/GuideController.h"
#include "guides/GuideDialog.h"
#include "guides/ItemGuideDialog.h"
#include "scene/MainController.h"
#include "screens/AchievementController.h"
#include "screens/DialogChecker.h"
#include "screens/DialogController.h"
#include "screens/HomeController.h"
#include "screens/ScreenFader.h"
#include "screens/SelectLevelControler.h"
#include "screens/Toast.h"
#include "screens/WorldController.h"

namespace tarvex {
namespace {

template <typename T>
DialogController::Template Make() {
  return [] { return std::make_unique<T>(); };
}

// What every one of these screens carries above its own content: the key gate, the dialogs, the
// notice banner and the fade, in that draw order.
DialogController& AddSceneFrame(engine::Node& root) {
  root.Create<InputController>();
  auto* dialogs = root.Create<DialogController>();
  dialogs->SetContrastBaseDialog(DialogType::QuitGame, Make<QuitGameDialog>());
  root.Create<Toast>();
  root.Create<ScreenFader>();
  return *dialogs;
}

void BuildGame(engine::Node& root) {
  root.Create<MainController>();
  engine::NodeRef<GuideController> guides(root.Create<GuideController>());
  // Without worker threads (the browser) the win dialog's pictures would be rasterised inside the
  // frames that open it, so there they are made while the level is played. Where workers make
  // them as the dialog opens, holding them all through the level would only cost memory.
  engine::App* app = engine::App::Instance();
  if (app && !engine::Tasks::HasThreads())
    WinDialog::Prepare(app->GetGraphics());
  DialogController& dialogs = AddSceneFrame(root);
  dialogs.SetContrastBaseDialog(DialogType::Win, Make<WinDialog>());
  dialogs.SetContrastBaseDialog(DialogType::Failed, Make<FailedDialog>());
  dialogs.SetContrastBaseDialog(DialogType::SkipLevel, Make<SkipLevelDialog>());
  dialogs.SetContrastBaseDialog(DialogType::Pause, Make<PauseDialog>());
  dialogs.SetContrastBaseDialog(DialogType::RateGame, Make<RateDialog>());
  dialogs.SetContrastBaseDialog(DialogType::ChallengeResult, Make<ChallengeResultDialog>());
  dialogs.SetContrastBaseDialog(DialogType::Shop, Make<ShopDialog>());
  dialogs.SetContrastBaseDialog(DialogType::Guide, Make<GuideDialog>());
  dialogs.SetContrastBaseDialog(DialogType::ItemGuide, Make<ItemGuideDialog>());
  auto* checker = root.Create<DialogChecker>();
  // A level tried out from a file is not guided: it may have no recorded first move.
  checker->checkGuide = [guides](DialogChecker& self) {
    if (guides && !MainController::PlaysTestLevel()) guides->checker.CheckGuide(self);
  };
}

template <typename Controller>
void BuildScreen(engine::Node& root) {
  root.Create<Controller>();
  AddSceneFrame(root);
}

// Home opens the shop, the daily puzzle's calendar and the daily reward. The developer overlays
// sit over the page and under its dialogs; they show only in test mode.
void BuildHome(engine::Node& root) {
  const HomeController* home = root.Create<HomeController>();
  // The daily reward's and the daily puzzle's pictures are rasterised while the home shows; a
  // home that leaves at once leaves the workers to the first level's pictures.
  engine::App* app = engine::App::Instance();
  if (app && !home->LeavesAtOnce()) {
    DailyRewardDialog::Prepare(app->GetGraphics());
    DailyChallengeDialog::Prepare(app->GetGraphics());
  }
  root.Create<TestWidgetHome>();
  root.Create<TestWidgetLog>();
  DialogController& dialogs = AddSceneFrame(root);
  dialogs.SetContrastBaseDialog(DialogType::Shop, Make<ShopDialog>());
  dialogs.SetContrastBaseDialog(DialogType::DailyChallenge, Make<DailyChallengeDialog>());
  dialogs.SetContrastBaseDialog(DialogType::DailyReward, Make<DailyRewardDialog>());
}

// The old-look build indices 1 to 5 share the new look's screens.
void RegisterBoth(engine::SceneManager& scenes, int logical, const char* name,
                  const std::function<void(engine::Node&)>& build) {
  scenes.Register(logical, build, name);
  scenes.Register(logical + 5, build, name);
}

}  // namespace

void RegisterFlowScenes(engine::SceneManager& scenes) {
  RegisterBoth(scenes, 1, HomeController::kSceneName, BuildHome);
  RegisterBoth(scenes, 2, WorldController::kSceneName, BuildScreen<WorldController>);
  RegisterBoth(scenes, 3, SelectLevelControler::kSceneName, BuildScreen<SelectLevelControler>);
  RegisterBoth(scenes, 4, MainController::kSceneName, BuildGame);
  RegisterBoth(scenes, 5, AchievementController::kSceneName, BuildScreen<AchievementController>);
}

}  // namespace tarvex
