#include "app/Scenes.h"

#include "engine/runtime/SceneManager.h"
#include "screens/LoadingController.h"

namespace tarvex::app {

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.Register(
      0, [](engine::Node& root) { root.Create<LoadingController>(); }, "Loading");
}

}  // namespace tarvex::app
