#pragma once
// The editor's panels, right of the board, drawn with Dear ImGui: the level inputs, the edit
// buttons, the tile palette, the hint list, the generate panel and the editor log. The panels
// only call the controller and the board; they hold no editor state of their own.
#include <memory>

#include "editor/EditorLog.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class ImGuiLayer;
}

namespace tarvex {

class EditorPanels : public engine::Node {
 public:
  // Without a layer (tests, logic-only runs) the panels are not drawn; the editor still works.
  static void SetLayer(engine::ImGuiLayer* layer);

  // `left`: where the panels start, in canvas units.
  explicit EditorPanels(float left);

  EditorLog& log() { return log_; }

  void OnLateUpdate(float dt) override;

 private:
  void DrawLevelInputs();
  void DrawEditButtons();
  void DrawPalette();
  void DrawHintList();
  void DrawGeneratePanel();
  void DrawLog();

  float left_;
  EditorLog log_;
};

}  // namespace tarvex
