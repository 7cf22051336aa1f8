#pragma once
// A scripted, endlessly looping demonstration of a hint item on a 4 x 4 miniature board: the
// magnifying glass outlines the solution track and lights the cells that already fit; the light
// bulb walks a hand through the solution's moves and lets the ball roll home.
#include <array>
#include <functional>
#include <vector>

#include "core/Tile.h"
#include "core/level/Level.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Sequence.h"

namespace tarvex::engine {
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class TileHint;

class ItemPreview : public engine::Node {
 public:
  using Path = Tile::Path;
  static constexpr float tileWidth = 200;
  static constexpr float ballDuration = 0.25f;
  static constexpr int kCells = 4;
  static constexpr float kMoveTime = 0.25f;
  static constexpr float kItemHold = 1.1f;

  ItemPreview();

  void Init(Level::LevelMode mode, bool isGuide, std::function<void()> onOnceLoop);

  // Passes of the demonstration played to their end.
  int Passes() const { return passes_; }
  engine::Node* board() const { return board_; }
  engine::Node* ball() const { return ball_; }
  engine::Node* hand() const;
  const std::vector<engine::Image*>& imageMoves() const { return imageMoves_; }
  const std::vector<TileHint*>& tileHints() const { return tileHints_; }
  const std::vector<engine::Image*>& stars() const { return stars_; }
  // The centre of cell `cell` (0..15, row by row from the top-left) in the board's units.
  static engine::Vec2 CellCentre(int cell);

  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  void GenerateUI();
  engine::Image* AddTile(int cell, Tile::Type type, std::vector<Path> paths);
  void AddMovableTiles();
  void SetUpMarkers();
  std::shared_ptr<engine::Sequence> ItemAnimation(engine::Image& icon);
  // The ball across `cells` of the route in `duration`; with `carry` it rides a tile sliding one
  // cell down as it goes.
  engine::TweenPtr Run(std::vector<int> routeIndices, float duration, engine::Ease ease,
                       bool carry = false);
  engine::TweenPtr TileMove(int image, bool back);
  engine::TweenPtr HandMove(int image);
  engine::TweenPtr HandClick();
  engine::TweenPtr Rotate(bool clockwise);
  engine::TweenPtr HideStar(int star);
  std::shared_ptr<engine::Sequence> Pass();
  std::shared_ptr<engine::Sequence> Reset();
  std::shared_ptr<engine::Sequence> MarkerPass();
  void ShowMarkers();
  void HideMarkers();
  void CheckMarkers();
  void EndPass();
  void Keep(const engine::TweenPtr& tween) { tweens_.push_back(tween); }

  Level::LevelMode mode_ = Level::LevelMode::Classic;
  bool isGuide_ = false;
  std::function<void()> onOnceLoop_;
  int passes_ = 0;
  bool markersWarm_ = false;

  engine::Node* board_ = nullptr;
  engine::Node* markerLayer_ = nullptr;
  engine::Node* ball_ = nullptr;
  engine::Node* ballContent_ = nullptr;
  engine::Vec2 ballStart_;
  engine::Vec2 lastBallPosition_;
  engine::Image* hand_ = nullptr;
  engine::Image* rorateTile_ = nullptr;
  std::array<engine::Image*, 2> imageRotates_{};
  std::vector<engine::Image*> imageMoves_;
  std::vector<engine::Vec2> imageHomes_;
  std::vector<TileHint*> tileHints_;
  std::vector<engine::Image*> stars_;
  engine::Image* background_ = nullptr;
  engine::Image* itemHint_ = nullptr;
  engine::Image* itemGuideHint_ = nullptr;
  std::vector<engine::TweenPtr> tweens_;
};

}  // namespace tarvex
