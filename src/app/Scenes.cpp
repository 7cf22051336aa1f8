#include "app/Scenes.h"

#include "app/FlowScenes.h"
#include "engine/runtime/SceneManager.h"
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

}  // namespace tarvex::app
