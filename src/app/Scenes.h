#pragma once
// Registers every scene of the build under its index.
namespace tarvex::engine {
class SceneManager;
}

namespace tarvex::app {

void RegisterScenes(engine::SceneManager& scenes);
// Starts deriving, on a worker, the ciphers of the saved values read on the way from start-up
// into the first level (the start-up object's and the visit counters of the screens passed).
void PrepareStartCiphers();

}  // namespace tarvex::app
