#pragma once
// The level editor's board. A designer places tiles from the palette, marks stars, turnable
// tiles and the moving ball, derives the hint path from the track, records a solution in capture
// mode (slides, turns and ball steps, with undo and redo) and saves the record. It uses the
// game's own Tile, Ball and TileHint; the scene's controller supplies the board size, the mode,
// the target move count and where to save.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Tile.h"
#include "core/level/AMove.h"
#include "core/level/CellPos.h"
#include "core/level/Level.h"
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class Ball;
class TileHint;

class BoardEditor : public engine::Node, public Tile::Owner {
 public:
  using Path = Tile::Path;

  static BoardEditor* instance;

  // Which of the editor's buttons show and which of the three move buttons can be pressed.
  struct Buttons {
    bool addTile = false, randomFill = false, addStar = false, addRotate = false, addBall = false;
    bool generateHint = false;
    bool undo = false, redo = false, moveBall = false;
    bool undoEnabled = false, redoEnabled = false, moveBallEnabled = false;
  };
  struct Labels {
    std::string tile = "Add Tile", star = "Add Star", rotate = "Add Rotate", ball = "Add Ball";
    std::string hint = "Show Hint", capture = "Capture";
  };

  explicit BoardEditor(float width);
  ~BoardEditor() override;

  // ---- levels ----
  void AddLevel();
  void LoadLevel(const Level& level);
  bool CheckAddorLoadLevel();
  void SaveLevel();

  // ---- palette and tiles ----
  void OpenListTileScreen();
  void CloseListTileScreen() { listTileScreen_ = false; }
  void OpenListHintScreen();
  void CloseListHintScreen() { listHintScreen_ = false; }
  void OnTileSelected(int position);
  void SetTileFixed();
  void RotateTile();
  void AddStar();
  void AddRotate();
  void AddMoveBall();
  void RandomFillLevel();
  // Selects a cell, as a press on it does.
  void SelectCell(CellPos cell);

  // ---- hints ----
  void GenerateHintPath();
  void ShowHintPath();
  bool CheckConnected() const;

  // ---- capture ----
  void Capture() { SetCaptureMode(!CaptureMode()); }
  void SetCaptureMode(bool on);
  void Undo();
  void Redo();
  void MoveBall();
  // Finds a shortest solution of the board as it stands and makes it the recorded moves and the
  // target move count.
  void Solve();
  // The level as the board shows it now: what Save would write outside capture mode.
  Level BoardLevel() const;

  // ---- Tile::Owner ----
  bool CanMove(Tile& tile, CellPos direction) override;
  bool CanRotate(Tile& /*tile*/) override { return true; }
  void RotateTile(Tile& tile, bool clockwise) override;
  bool TapTurnsClockwise() const override { return captureMode_; }
  void OnTilePointerDown(Tile& tile) override;
  void OnMoveTileComplete(Tile& tile, std::optional<CellPos> newPosition);
  bool MatchNextTile(Tile* tile, std::optional<Path> outPath, Tile*& nextTile,
                     std::optional<Path>& nextTileOutPath) const;

  // ---- state ----
  bool CaptureMode() const { return captureMode_; }
  int size() const { return size_; }
  float tileWidth() const { return tileWidth_; }
  CellPos selectedPosition() const { return selectedPosition_; }
  const std::unordered_map<CellPos, Tile*>& tiles() const { return tiles_; }
  Tile* GetTile(CellPos cell) const;
  const std::vector<TileHint*>& tileHints() const { return tileHints_; }
  const std::vector<AMove>& moves() const { return moves_; }
  int moveCursor() const { return moveCursor_; }
  Tile* startTile() const { return startTile_; }
  Tile* goalTile() const { return goalTile_; }
  Tile* currentTile() const { return currentTile_; }
  std::optional<Path> currentOutPath() const { return currentOutPath_; }
  int numStarLoaded() const { return numStarLoaded_; }
  bool addLevel() const { return addLevel_; }
  bool loadLevel() const { return loadLevel_; }
  bool hintGenerated() const { return hintGenerated_; }
  bool hintShowing() const { return hintShowing_; }
  const std::vector<CellPos>& hintPathSave() const { return hintPathSave_; }
  const Level& level() const { return level_; }
  bool HasLevel() const { return addLevel_ || loadLevel_; }
  const Buttons& buttons() const { return buttons_; }
  const Labels& labels() const { return labels_; }
  bool listTileScreen() const { return listTileScreen_; }
  bool listHintScreen() const { return listHintScreen_; }
  Ball* ball() const;
  engine::Node* BallLayer() const { return ballLayer_; }
  engine::Node* HintLayer() const { return hintLayer_; }
  // True while a tile or the ball is still animating (scripts wait for it).
  bool Busy() const;
  int StarCount() const;

  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDestroy() override;

 private:
  void ResetVariables();
  void LoadBaseBoard();
  void HideEditButtons();
  void ShowEditButtons();
  Tile* CreateTile(const TileP& p, CellPos cell);
  void RemoveTile(Tile* tile);
  void SetStartTile(Tile* tile);
  void PlaceStar(Tile& tile);
  void RemoveStar(Tile& tile);
  void RefreshLabels();
  void ShowHints(const std::vector<CellPos>& hintPath);
  void DestroyHints();
  void AddMoves(const AMove& move);
  void UpdateUndoRedoMoveButton();
  // The tile the ball came from and the side it left that tile through.
  bool BallBack(Tile*& previous, std::optional<Path>& previousOut) const;
  bool TileCanMove(CellPos from, CellPos by) const;
  void StepBall(bool record);
  void SlideSilently(CellPos from, CellPos to);
  void SetTargetMoveText(int value);
  int ControllerTargetMove() const;
  void PutBallOnStart();

  float width_;
  int size_ = 4;
  float tileWidth_ = 250;
  Level level_;
  std::unordered_map<CellPos, Tile*> tiles_;
  std::vector<TileHint*> tileHints_;
  std::vector<AMove> moves_;
  int moveCursor_ = -1;
  CellPos selectedPosition_;
  Tile* startTile_ = nullptr;
  Tile* goalTile_ = nullptr;
  Tile* currentTile_ = nullptr;
  std::optional<Path> currentOutPath_;
  int numStarLoaded_ = 0;
  bool addLevel_ = false;
  bool loadLevel_ = false;
  bool hintGenerated_ = false;
  std::vector<CellPos> hintPathSave_;
  bool captureMode_ = false;
  bool hintShowing_ = false;
  bool boardBuilt_ = false;
  bool listTileScreen_ = false;
  bool listHintScreen_ = false;
  bool replaying_ = false;  // the three move buttons wait for a replay to end
  Buttons buttons_;
  Labels labels_;

  engine::Node* tileLayer_ = nullptr;
  engine::Node* hintLayer_ = nullptr;
  engine::Node* starLayer_ = nullptr;
  engine::Node* ballLayer_ = nullptr;
  engine::Node* highlight_ = nullptr;
  engine::NodeRef<engine::Node> ball_;
  std::unordered_map<Tile*, engine::Subscription> tileSubscriptions_;
};

}  // namespace tarvex
