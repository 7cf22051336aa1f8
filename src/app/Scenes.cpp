/*
 * Sets up scene 0 as the loading screen together with the screen fader, hands the remaining scenes
 * to RegisterFlowScenes, and starts the early cipher work for start-up.
 */
#include "app/Scenes.h"

#include "app/FlowScenes.h"
#include "engine/runtime/SceneManager.h"
#include "localization/LocalizationController.h"
#include "persistence/Config.h"
#include "rules/CurrencyController.h"
#include "scene/MainController.h"
#include "screens/CUtils.h"
#include "screens/HomeController.h"
#include "screens/LoadingController.h"
#include "screens/ScreenFader.h"

namespace tarvex::app {

// StartScenes loads index 0 when no level file was given, so that index has to stay the loading
// screen.
void RegisterScenes(engine::SceneManager& scenes) {
  scenes.Register(
      0,
      [](engine::Node& root) {
        root.Create<LoadingController>();
        root.Create<ScreenFader>();
      },
      "Loading");
  RegisterFlowScenes(scenes);
}

// Passes key names, not stored values, so it can be called while the store is still opening on its
// worker. The visit counter keys are built from the controllers' own scene names, which keeps them
// in step with a rename.
void PrepareStartCiphers() {
  // In the order they are first read.
  Config::PrepareInBackground({LocalizationController::kSuggestLanguageKey,
                               CUtils::NumofEnterSceneKey(LoadingController::kSceneName),
                               CurrencyController::kBalanceCacheKey, CurrencyController::kBalanceKey,
                               CUtils::NumofEnterSceneKey(HomeController::kSceneName),
                               CUtils::NumofEnterSceneKey(MainController::kSceneName)});
}

}  // namespace tarvex::app
