#pragma once
// The scenes of an editor run: the editor, and the game screen for trying a level out. Leaving
// the game screen for any other screen comes back to the editor.
namespace tarvex::engine {
class App;
class SceneManager;
}  // namespace tarvex::engine

namespace tarvex::app {

constexpr int kEditorScene = 20;

void RegisterEditorScenes(engine::SceneManager& scenes);
// Makes the editor's Play command open the game screen of `app` on the board's level.
void InstallPlayHandler(engine::App& app);

}  // namespace tarvex::app
