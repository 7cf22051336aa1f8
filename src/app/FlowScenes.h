#pragma once
// The scenes of play and navigation: home, world selection, level selection, the game screen
// and the achievements, each registered under its logical index and the new-look build index.
namespace tarvex::engine {
class SceneManager;
}

namespace tarvex {

void RegisterFlowScenes(engine::SceneManager& scenes);

}  // namespace tarvex
