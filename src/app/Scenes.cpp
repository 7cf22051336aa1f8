#include "app/Scenes.h"

#include "app/FlowScenes.h"
#include "engine/runtime/SceneManager.h"
#include "persistence/Config.h"
#include "scene/MainController.h"
#include "screens/CUtils.h"
#include "screens/HomeController.h"
#include "screens/LoadingController.h"
#include "screens/ScreenFader.h"

namespace tarvex::app {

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

void PrepareStartCiphers() {
  std::vector<std::string> counters;
  for (const char* scene :
       {LoadingController::kSceneName, HomeController::kSceneName, MainController::kSceneName}) {
    counters.push_back(CUtils::NumofEnterSceneKey(scene));
  }
  Config::PrepareInBackground(counters);
}

}  // namespace tarvex::app
