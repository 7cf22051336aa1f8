#include "editor/EditorScene.h"

#include <algorithm>

#include "editor/BoardEditor.h"
#include "editor/EditorPanels.h"
#include "editor/LevelEditorController.h"
#include "engine/runtime/App.h"

namespace tarvex {

void BuildEditorScene(engine::Node& root) {
  engine::App* app = engine::App::Instance();
  engine::Vec2 canvas = app ? app->CanvasSize() : engine::Vec2{1920, 1080};
  constexpr float kMargin = 40;
  // The board takes the height of the window, or half its width when the window is narrow.
  float width = std::max(100.0f, std::min(canvas.y - 2 * kMargin, canvas.x * 0.55f - 2 * kMargin));
  // The panels log what the controller and the board say from the very start.
  root.Create<EditorPanels>(kMargin * 2 + width);
  auto* board = root.Create<BoardEditor>(width);
  board->SetLocalPosition({kMargin, (canvas.y - width) / 2});
  auto* controller = root.Create<LevelEditorController>();
  controller->Start();
}

}  // namespace tarvex
