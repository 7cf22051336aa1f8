#pragma once
// The editor scene on a headless landscape app with a fresh data dir, and helpers that act as a
// designer would: choose the inputs, add a level, select cells, place palette entries, drag
// tiles, and read the editor log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BallProvider.h"
#include "core/Tile.h"
#include "editor/BoardEditor.h"
#include "editor/EditorPanels.h"
#include "editor/EditorScene.h"
#include "editor/LevelEditorController.h"
#include "support/FreshGame.h"
#include "support/TestApp.h"

namespace tarvex::testing {

class EditorTest : public ::testing::Test {
 protected:
  FreshGame game_;
  void SetUp() override {
    LevelEditorController::SetResumeLevel(std::nullopt);
    app_ = std::make_unique<TestApp>(TestApp::Options{1280, 720, false, -1});
    BuildEditorScene(app_->App().SceneRoot());
    app_->StepFrames(1);
  }
  void TearDown() override { app_.reset(); }

  BoardEditor& board() { return *BoardEditor::instance; }
  LevelEditorController& controller() { return *LevelEditorController::instance; }
  EditorLog& log() { return static_cast<EditorPanels*>(app_->Find("EditorPanels"))->log(); }
  std::string LastLine() { return log().Lines().empty() ? "" : log().Lines().back(); }
  bool Logged(const std::string& text) {
    for (const std::string& line : log().Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void NewLevel(int size, const std::string& mode) {
    controller().boardsizeInput = std::to_string(size);
    controller().OnInputValueChanged();
    controller().modeDropdown = static_cast<int>(*Level::ParseMode(mode));
    controller().OnModeValueChanged();
    controller().OnLoadClick();
    Settle();
  }
  // Selects the cell and puts palette entry `position` on it.
  void Place(int x, int y, int position) {
    board().SelectCell(Cell(x, y));
    board().OnTileSelected(position);
  }
  static CellPos Cell(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
  Tile* TileAt(int x, int y) { return board().GetTile(Cell(x, y)); }
  engine::Vec2 Centre(int x, int y) {
    float w = board().tileWidth();
    return board().LocalToWorld(
        {(static_cast<float>(x) + 0.5f) * w, (static_cast<float>(y) + 0.5f) * w});
  }
  void Slide(int x, int y, CellPos dir) {
    engine::Vec2 from = Centre(x, y);
    engine::Vec2 to = Centre(x + static_cast<int>(dir.x), y + static_cast<int>(dir.y));
    app_->Drag(from, to);
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 600 && board().Busy(); ++i) app_->StepFrames(1);
    app_->StepFrames(1);
  }
  // Start (0,0) to the right, three straights, goal (4,0) from the left, on a 5x5 board.
  void BuildStraightTrack() {
    Place(0, 0, 4);
    for (int x = 1; x <= 3; ++x) Place(x, 0, 17);
    Place(4, 0, 20);
  }

  std::unique_ptr<TestApp> app_;
};

}  // namespace tarvex::testing
