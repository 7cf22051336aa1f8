#pragma once
// Registers every scene of the build under its index.
namespace tarvex::engine {
class SceneManager;
}

namespace tarvex::app {

void RegisterScenes(engine::SceneManager& scenes);

}  // namespace tarvex::app
