#include "app/EditorScenes.h"

#include <memory>

#include "app/FlowScenes.h"
#include "editor/EditorScene.h"
#include "editor/LevelEditorController.h"
#include "engine/runtime/App.h"
#include "engine/runtime/SceneManager.h"
#include "persistence/Prefs.h"
#include "rules/ContrastStrategy.h"
#include "scene/MainController.h"
#include "screens/GameMaster.h"

namespace tarvex::app {
namespace {

constexpr int kGameScene = 4;
// The game screen's new-look build index; the variants may not be known yet at registration.
constexpr int kNewLookGameScene = kGameScene + 5;

int GameSceneIndex() { return Corvane::Strategy::ContrastStrategy::UI::GetSceneIndex(kGameScene); }

}  // namespace

void RegisterEditorScenes(engine::SceneManager& scenes) {
  RegisterFlowScenes(scenes);
  auto editor = [](engine::Node& root) { BuildEditorScene(root); };
  for (int index = 0; index <= 10; ++index) {
    if (index != kGameScene && index != kNewLookGameScene)
      scenes.Register(index, editor, "LevelEditor");
  }
  scenes.Register(kEditorScene, editor, "LevelEditor");
}

void InstallPlayHandler(engine::App& app) {
  LevelEditorController::SetPlayHandler([&app](const Level& level) {
    // The game's rules start only when a level is first tried, so editing alone never loads them.
    GameMaster::Ensure();
    MainController::SetTestLevel(std::make_shared<Level>(level));
    // The board picks its header and rules by the player's mode.
    Prefs::setCurrentMode(Level::ModeName(level.mode));
    app.Scenes().LoadScene(GameSceneIndex());
  });
}

}  // namespace tarvex::app
