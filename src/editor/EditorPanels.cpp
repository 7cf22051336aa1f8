/*
 * Draws the level editor's window afresh each frame with Dear ImGui. OnLateUpdate opens the ImGui
 * frame, lays out one fixed window that starts at left_, and closes the frame again. Inside it the
 * level inputs come first, then either the generate inputs or the edit buttons, palette and hint
 * list, and the log last. Text fields write straight into strings of the controller and its
 * generate panel, while clicks call methods of the controller or the board, both found through
 * their static instance pointers. Nothing is drawn until SetLayer has supplied a layer.
 */
#include "editor/EditorPanels.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/BoardEditor.h"
#include "editor/EditorPalette.h"
#include "editor/LevelEditorController.h"
#include "engine/runtime/App.h"
#include "engine/sdl/ImGuiLayer.h"

namespace tarvex {
namespace {

engine::ImGuiLayer*& Layer() {
  static engine::ImGuiLayer* layer = nullptr;
  return layer;
}

// The combo box stores the chosen index in modeDropdown and the controller casts it to
// Level::LevelMode, so the order here has to follow that enum.
constexpr const char* kModes[] = {"Classic", "Star", "Rotation", "Moving", "Daily", "Challenge"};

// One of the editor's buttons: drawn only while shown, greyed out while not enabled.
struct PanelButton {
  bool shown;
  std::string label;
  std::function<void()> run;
  bool enabled = true;
};

// The shown buttons, three to a row.
void ButtonRows(const std::vector<PanelButton>& buttons) {
  int column = 0;
  for (const PanelButton& b : buttons) {
    if (!b.shown) continue;
    // Only shown buttons are counted, so a hidden one leaves no gap. Counts 0, 3 and 6 start a new
    // row; the others stay on the line of the button before them.
    if (column++ % 3 != 0) ImGui::SameLine();
    ImGui::BeginDisabled(!b.enabled);
    // The click runs while the rows are still being drawn. The list was built beforehand, so a
    // command that changes the board does not alter the remaining buttons of this list until the
    // next frame.
    if (ImGui::Button(b.label.c_str(), ImVec2(170, 0)) && b.run) b.run();
    ImGui::EndDisabled();
  }
}

// A palette entry: the tile's own picture, or a cross for the entry that removes the tile.
bool PaletteTile(int position, float edge) {
  // The position is not range-checked here; the caller keeps it from 0 to kCount - 1.
  const EditorPalette::Entry& entry = EditorPalette::Entries()[static_cast<std::size_t>(position)];
  // The tiles all use the label "tile", so the position is pushed as an id to let ImGui tell them
  // apart.
  ImGui::PushID(position);
  bool pressed = ImGui::InvisibleButton("tile", ImVec2(edge, edge));
  bool hovered = ImGui::IsItemHovered();
  ImGui::PopID();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // These corners belong to the last item submitted, the invisible button, so they must be read
  // before another item is added.
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  void* picture = Layer() ? Layer()->PictureTexture(entry.sprite, edge) : nullptr;
  if (picture) {
    draw->AddImage(picture, a, b);
  } else {
    // Reached when there is no layer or the layer returns no picture: a dark square with one
    // diagonal line, inset by 6 on each side.
    draw->AddRectFilled(a, b, IM_COL32(60, 64, 76, 255), 4);
    draw->AddLine(ImVec2(a.x + 6, a.y + 6), ImVec2(b.x - 6, b.y - 6), IM_COL32(200, 200, 200, 255),
                  2);
  }
  // Drawn after the picture so that the frame and the number lie on top of it.
  if (hovered) draw->AddRect(a, b, IM_COL32(255, 210, 63, 255), 4, 0, 3);
  draw->AddText(ImVec2(a.x + 3, a.y + 1), IM_COL32(20, 20, 20, 255),
                std::to_string(position).c_str());
  return pressed;
}

}  // namespace

// Only the pointer is stored. The caller keeps the layer alive while panels may draw, or passes
// null first.
void EditorPanels::SetLayer(engine::ImGuiLayer* layer) { Layer() = layer; }

EditorPanels::EditorPanels(float left) : engine::Node("EditorPanels"), left_(left) {}

// Both early exits come before NewFrame, so a frame that was opened always reaches EndFrame. ImGui
// calls that build widgets must stay between the two.
void EditorPanels::OnLateUpdate(float dt) {
  engine::ImGuiLayer* layer = Layer();
  engine::App* app = engine::App::Instance();
  if (!layer || !app) return;
  layer->NewFrame(dt);
  const ImGuiIO& io = ImGui::GetIO();
  // Converts canvas units to ImGui's display units. With a display 960 wide and a canvas 1920 wide
  // the scale is 0.5, so left_ = 600 puts the window at x = 300 with a width of 960 - 300 - 8 =
  // 652.
  float scale = io.DisplaySize.x / app->CanvasSize().x;
  float x = left_ * scale;
  ImGui::SetNextWindowPos(ImVec2(x, 8));
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - x - 8, io.DisplaySize.y - 16));
  ImGui::Begin("Level editor", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  DrawLevelInputs();
  ImGui::Separator();
  LevelEditorController* controller = LevelEditorController::instance;
  // Read after DrawLevelInputs, so a click on the switch button there changes the panel within the
  // same frame. Without a controller the edit side is drawn.
  if (controller && controller->generatePanel) {
    DrawGeneratePanel();
  } else {
    DrawEditButtons();
    DrawPalette();
    DrawHintList();
  }
  ImGui::Separator();
  DrawLog();
  ImGui::End();
  layer->EndFrame();
}

void EditorPanels::DrawLevelInputs() {
  LevelEditorController* c = LevelEditorController::instance;
  BoardEditor* board = BoardEditor::instance;
  if (!c) return;
  ImGui::PushItemWidth(120);
  bool changed = false;
  // The |= operator evaluates its right side each time. A short-circuiting || would skip drawing
  // the later fields in the frame where an earlier one changed.
  changed |= ImGui::InputText("World", &c->worldInput, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  changed |= ImGui::InputText("Level", &c->levelInput, ImGuiInputTextFlags_CharsDecimal);
  changed |= ImGui::InputText("Board size", &c->boardsizeInput, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  ImGui::BeginDisabled(board && board->CaptureMode());
  changed |= ImGui::InputText("Target move", &c->targetMoveInput, ImGuiInputTextFlags_CharsDecimal);
  ImGui::EndDisabled();
  // One call is enough however many fields changed, because the controller reads all four inputs
  // again.
  if (changed) c->OnInputValueChanged();
  if (ImGui::Combo("Mode", &c->modeDropdown, kModes, IM_ARRAYSIZE(kModes))) c->OnModeValueChanged();
  ImGui::PopItemWidth();
  if (ImGui::Button(c->loadLevelText.c_str(), ImVec2(170, 0))) c->OnLoadClick();
  ImGui::SameLine();
  if (ImGui::Button(c->switchText.c_str(), ImVec2(170, 0))) c->OnSwitchClick();
  ImGui::SameLine();
  // The file name counts from 0 while the inputs count from 1, so level input "1" is shown as
  // Level_0.json.
  ImGui::TextDisabled("%s", LevelEditorController::LevelPath(Level::ModeName(c->levelmode),
                                                             c->worldIndex, c->levelIndex)
                                .filename()
                                .c_str());
}

void EditorPanels::DrawEditButtons() {
  BoardEditor* board = BoardEditor::instance;
  if (!board) return;
  const BoardEditor::Buttons& b = board->buttons();
  const BoardEditor::Labels& l = board->labels();
  bool level = board->HasLevel();
  ImGui::Text("Cell (%d, %d)   stars %d/3   recorded moves %zu",
              static_cast<int>(board->selectedPosition().x),
              static_cast<int>(board->selectedPosition().y), board->StarCount(),
              board->moves().size());
  // Turns a BoardEditor method into a button action bound to this board. The action is used up
  // within this call, so the plain pointer is enough.
  auto on = [board](void (BoardEditor::*op)()) { return [board, op] { (board->*op)(); }; };
  ButtonRows({
      {b.addTile, l.tile, on(&BoardEditor::OpenListTileScreen)},
      {b.randomFill, "Random Fill", on(&BoardEditor::RandomFillLevel)},
      {b.addTile, "Fixed / Movable", on(&BoardEditor::SetTileFixed)},
      {b.addTile, "Turn Tile", on(&BoardEditor::RotateTile)},
      {b.addStar, l.star, on(&BoardEditor::AddStar)},
      {b.addRotate, l.rotate, on(&BoardEditor::AddRotate)},
      {b.addBall, l.ball, on(&BoardEditor::AddMoveBall)},
  });
  ImGui::Spacing();
  ButtonRows({
      {b.generateHint, "Generate Hint", on(&BoardEditor::GenerateHintPath)},
      {level, l.hint, on(&BoardEditor::ShowHintPath)},
      {level, "Hint List", on(&BoardEditor::OpenListHintScreen)},
  });
  ImGui::Spacing();
  ButtonRows({
      {level, l.capture, on(&BoardEditor::Capture)},
      {b.undo, "Undo", on(&BoardEditor::Undo), b.undoEnabled},
      {b.redo, "Redo", on(&BoardEditor::Redo), b.redoEnabled},
      {b.moveBall, "Move Ball", on(&BoardEditor::MoveBall), b.moveBallEnabled},
  });
  ImGui::Spacing();
  ButtonRows({
      {level, "Solve", on(&BoardEditor::Solve)},
      {level, "Save", on(&BoardEditor::SaveLevel)},
      {level, "Play",
       [] {
         // Play belongs to the controller, which adds the target move before starting, so it is
         // looked up at the click instead of going through the board.
         if (LevelEditorController::instance) LevelEditorController::instance->Play();
       }},
  });
}

void EditorPanels::DrawPalette() {
  BoardEditor* board = BoardEditor::instance;
  if (!board || !board->listTileScreen()) return;
  ImGui::Separator();
  ImGui::Text("Palette");
  ImGui::SameLine();
  if (ImGui::SmallButton("Close")) board->CloseListTileScreen();
  constexpr float kEdge = 56;
  constexpr int kColumns = 8;
  for (int i = 0; i < EditorPalette::kCount; ++i) {
    // Starts a new row at each multiple of 8, which lays the 23 entries out as 8, 8 and 7.
    if (i % kColumns != 0) ImGui::SameLine();
    if (PaletteTile(i, kEdge)) board->OnTileSelected(i);
  }
}

void EditorPanels::DrawHintList() {
  BoardEditor* board = BoardEditor::instance;
  if (!board || !board->listHintScreen()) return;
  ImGui::Separator();
  ImGui::Text("Hint path (%zu cells)", board->hintPathSave().size());
  ImGui::SameLine();
  // ImGui hides the text after ## but includes it in the id, so this button does not clash with
  // the palette's Close when both lists are open.
  if (ImGui::SmallButton("Close##hints")) board->CloseListHintScreen();
  std::string cells;
  for (const CellPos& p : board->hintPathSave()) {
    cells += "(" + std::to_string(static_cast<int>(p.x)) + "," +
             std::to_string(static_cast<int>(p.y)) + ") ";
  }
  ImGui::TextWrapped("%s", cells.empty() ? "none" : cells.c_str());
}

void EditorPanels::DrawGeneratePanel() {
  LevelEditorController* c = LevelEditorController::instance;
  if (!c) return;
  GeneratePanel& g = c->generate();
  ImGui::PushItemWidth(120);
  ImGui::InputText("Move count", &g.inputFieldMoveCount);
  // Asks about the last item, so it must directly follow its input. It is true once, when editing
  // ends after a change, which keeps the settings from being written at each keystroke.
  if (ImGui::IsItemDeactivatedAfterEdit()) g.OnEndEdit();
  ImGui::InputText("Empty rate", &g.inputFieldEmptyRate);
  if (ImGui::IsItemDeactivatedAfterEdit()) g.OnEndEdit();
  ImGui::InputText("Fix rate", &g.inputFieldFixRate);
  if (ImGui::IsItemDeactivatedAfterEdit()) g.OnEndEdit();
  ImGui::InputText("None path rate", &g.inputFieldNonePathRate);
  if (ImGui::IsItemDeactivatedAfterEdit()) g.OnEndEdit();
  ImGui::PopItemWidth();
  if (ImGui::Button("Generate", ImVec2(170, 0))) g.OnClickGenerate();
}

void EditorPanels::DrawLog() {
  ImGui::Text("Log");
  for (const std::string& line : log_.Lines()) {
    struct Tag {
      const char* open;
      ImVec4 colour;
    };
    static const Tag tags[] = {{"<color=red>", ImVec4(1.0f, 0.35f, 0.35f, 1)},
                               {"<color=yellow>", ImVec4(1.0f, 0.85f, 0.3f, 1)}};
    bool tagged = false;
    for (const Tag& tag : tags) {
      std::string open = tag.open;
      // The size test keeps the unsigned subtraction below from wrapping. The red opening tag has
      // 11 characters, so a line of 30 keeps 30 - 11 - 8 = 11 characters, starting at index 11.
      if (line.rfind(open, 0) == 0 && line.size() >= open.size() + 8) {
        std::string text = line.substr(open.size(), line.size() - open.size() - 8);
        ImGui::PushStyleColor(ImGuiCol_Text, tag.colour);
        ImGui::TextWrapped("%s", text.c_str());
        ImGui::PopStyleColor();
        tagged = true;
      }
    }
    // Log text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    if (!tagged) ImGui::TextWrapped("%s", line.c_str());
  }
}

}  // namespace tarvex
