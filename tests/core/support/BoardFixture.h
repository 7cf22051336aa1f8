#pragma once
// Builds small levels from a picture of the board and plays them on a logic-only app with a
// fresh progress store, through the real board, tiles and ball.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Ball.h"
#include "core/BallProvider.h"
#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/BoardSimController.h"
#include "core/level/Level.h"
#include "engine/base/PrefsStore.h"
#include "engine/runtime/App.h"
#include "persistence/Prefs.h"
#include "support/FreshGame.h"

namespace tarvex::testing {

// Rows top to bottom, cells separated by spaces. A cell is "." (empty) or a kind letter (S start,
// G goal, F fixed, N normal) followed by its sides (U, D, L, R; none for a blank), then "*" for a
// star and "@" for a turnable tile. "NLR*" is a normal left-right straight with a star.
inline Level MakeLevel(const std::vector<std::string>& rows,
                       Level::LevelMode mode = Level::LevelMode::Classic, int targetMove = 0) {
  Level level;
  level.mode = mode;
  level.size = static_cast<int>(rows.size());
  level.targetMove = targetMove;
  level.moveBall = mode == Level::LevelMode::Moving;
  std::vector<TileP> maps(static_cast<std::size_t>(level.size * level.size));
  for (int r = 0; r < level.size; ++r) {
    std::istringstream in(rows[static_cast<std::size_t>(r)]);
    int y = level.size - 1 - r;
    for (int x = 0; x < level.size; ++x) {
      std::string cell;
      in >> cell;
      TileP p;
      p.paths.emplace();
      if (cell.empty() || cell == ".") {
        p.type = TileDefs::Type::None;
      } else {
        switch (cell[0]) {
          case 'S':
            p.type = TileDefs::Type::Start;
            break;
          case 'G':
            p.type = TileDefs::Type::Goal;
            break;
          case 'F':
            p.type = TileDefs::Type::Fixed;
            break;
          default:
            p.type = TileDefs::Type::Normal;
            break;
        }
        for (char c : cell.substr(1)) {
          switch (c) {
            case 'U':
              p.paths->push_back(TileDefs::Path::Up);
              break;
            case 'D':
              p.paths->push_back(TileDefs::Path::Down);
              break;
            case 'L':
              p.paths->push_back(TileDefs::Path::Left);
              break;
            case 'R':
              p.paths->push_back(TileDefs::Path::Right);
              break;
            case '*':
              p.hasStar = true;
              break;
            case '@':
              p.canRotate = true;
              break;
            default:
              ADD_FAILURE() << "bad cell " << cell;
          }
        }
      }
      maps[static_cast<std::size_t>(y * level.size + x)] = p;
    }
  }
  level.maps = std::move(maps);
  return level;
}

inline AMove Slide(float fx, float fy, float tx, float ty) {
  return AMove{false, CellPos(fx, fy), CellPos(tx, ty)};
}
inline AMove Turn(float x, float y) { return AMove{false, CellPos(x, y), CellPos(x, y)}; }
inline AMove BallStep() { return AMove{true, {}, {}}; }

// A temporary directory holding the progress store for one test.
class StoreDir {
 public:
  StoreDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvex-board-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary directory";
    path_ = pattern;
    engine::PrefsStore::OpenDefault(path_ / "prefs.db");
  }
  ~StoreDir() {
    engine::PrefsStore::OpenDefault(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A board on a logic-only app, with the headless stand-in for the game controller.
class BoardTest : public ::testing::Test {
 protected:
  // Before the app: each test's board plays in a game of its own.
  FreshGame game_;
  static constexpr float kWidth = 400;

  void Start(const Level& level, bool guide = false, const char* mode = nullptr) {
    Prefs::setCurrentMode(mode ? mode : ModeName(level.mode));
    app.SceneRoot().Create<BallProvider>();
    board = app.SceneRoot().Create<Board>(kWidth);
    controller = std::make_unique<BoardSimController>(*board);
    board->SetListener(controller.get());
    if (guide) board->Guide();
    board->LoadLevel(level, false);
    board->StartScene();
    app.Step(engine::App::kFrameTime);
  }

  static std::string ModeName(Level::LevelMode mode) {
    static const char* names[] = {"Classic", "Star", "Rotation", "Moving", "Daily", "Challenge"};
    return names[static_cast<int>(mode)];
  }

  Tile* At(float x, float y) const { return board->GetTile(CellPos(x, y)); }

  static engine::PointerEvent Pointer(engine::Vec2 p) {
    engine::PointerEvent e;
    e.position = p;
    e.pressPosition = p;
    return e;
  }

  // A drag of one tile width through the tile's own pointer handlers. True when the board
  // recorded a move.
  bool SlideTile(float x, float y, float dx, float dy) {
    Tile* tile = At(x, y);
    if (!tile) return false;
    int before = board->currentMove();
    engine::Vec2 from = tile->WorldPosition();
    engine::Vec2 to = from + engine::Vec2{dx, dy} * tile->width();
    tile->OnPointerDown(Pointer(from));
    tile->OnBeginDrag(Pointer(from));
    app.Step(engine::App::kFrameTime);
    tile->OnDrag(Pointer(to));
    app.Step(engine::App::kFrameTime);
    tile->OnEndDrag(Pointer(to));
    tile->OnPointerUp(Pointer(to));
    Settle();
    return board->currentMove() != before;
  }
  // A tap through the tile's pointer handlers.
  void TapTile(float x, float y) {
    Tile* tile = At(x, y);
    if (!tile) return;
    engine::Vec2 p = tile->WorldPosition();
    tile->OnPointerDown(Pointer(p));
    tile->OnPointerUp(Pointer(p));
    Settle();
  }
  void Settle() { app.RunFor(0.3f); }

  StoreDir store;
  std::unique_ptr<BoardSimController> controller;
  engine::App app;
  Board* board = nullptr;
};

}  // namespace tarvex::testing
