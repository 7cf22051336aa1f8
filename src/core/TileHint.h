#pragma once
// The path hint's outline of one inner cell of the solution track. It glows bright while the tile
// in its cell carries the right track and dim while it does not, and runs the arrows that flow
// from the start side to the goal side, handing each one on to the next outline.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/Tile.h"
#include "core/level/CellPos.h"
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"

namespace tarvex {

class HintArrow;

class TileHint : public engine::Node {
 public:
  using Path = Tile::Path;

  static constexpr float animDuration = 1.5f;
  static constexpr float interval1 = 0.35f;
  static constexpr float interval2 = 0.2f;
  // Three arrows a burst, then the extra pause.
  static constexpr float cycle = 3 * interval1 + interval2;
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kDimAlpha = 0.3f;
  // The template's own edge; the outline is scaled from it to the board's tile width.
  static constexpr float kTemplateWidth = Tile::imageSize;

  TileHint(CellPos position, float width);

  // `directions`: offsets to the previous and the next cell of the track.
  void SetPaths(const std::vector<CellPos>& directions);
  // Picks the pictures for the shape and scales the outline to the tile width.
  void UpdateUI();
  void ChangeBackgroundParent(engine::Node* layer);
  void Show();
  void Hide();
  // `sides`: the tracks of the tile in this cell, or none for an empty cell.
  void CheckPath(const std::optional<std::vector<Path>>& sides);
  void SetFadeIn(bool fadeIn) { isFadeIn_ = fadeIn; }
  void SetFadeOut(bool fadeOut) { isFadeOut_ = fadeOut; }
  // Starts the endless arrow emitter (once), as if it had been running for `time` seconds.
  void PlayAnimLoop(float time);
  // Places the arrows the emitter would have sent along `hints` over the last `time` seconds.
  static void PrewarmHint(const std::vector<TileHint*>& hints, float time);
  // Sends one arrow across this cell, advanced to `time`.
  void EmitArrow(float time);

  void SetNextTileHint(TileHint* next) { nextTileHint_ = engine::NodeRef<TileHint>(next); }
  TileHint* nextTileHint() const { return nextTileHint_.Get(); }

  float width() const { return width_; }
  CellPos position() const { return position_; }
  const std::vector<CellPos>& paths() const { return paths_; }
  std::optional<Path> inPath() const { return inPath_; }
  std::optional<Path> outPath() const { return outPath_; }
  engine::Vec2 arrowStart() const { return arrowStart_; }
  bool isFadeIn() const { return isFadeIn_; }
  bool isFadeOut() const { return isFadeOut_; }
  bool isHintVaild() const { return isHintVaild_; }
  bool isShowBackground() const { return isShowBackground_; }
  bool playLoop() const { return playLoop_; }
  // Whether the hint-shape table knows this outline's shape.
  bool HasShape() const { return !outlineSprite_.empty(); }
  // The opacity the outline is at, or heading for, by the last match check.
  float OutlineAlpha() const;
  engine::Image* outline() const { return outline_; }
  engine::Image* background() const;
  const std::vector<HintArrow*>& arrows() const { return arrows_; }
  std::size_t IdleArrowCount() const { return idle_.size(); }
  // Arrows crossing this cell now.
  std::size_t MovingArrowCount() const;

  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  HintArrow* TakeArrow();

  float width_;
  CellPos position_;
  std::vector<CellPos> paths_;
  std::optional<Path> inPath_;
  std::optional<Path> outPath_;
  engine::Vec2 arrowStart_;
  std::array<engine::Vec2, 3> arrowBezierPaths_{};
  float arrowInAngle_ = 0;
  float arrowOutAngle_ = 0;
  engine::NodeRef<TileHint> nextTileHint_;
  bool isFadeIn_ = false;
  bool isFadeOut_ = false;
  bool isHintVaild_ = true;
  bool isShowBackground_ = false;
  bool playLoop_ = false;
  float loopTime_ = 0;

  std::string outlineSprite_;
  engine::Image* outline_ = nullptr;
  engine::NodeRef<engine::Image> background_;
  engine::Node* mask_ = nullptr;
  std::vector<HintArrow*> arrows_;
  std::deque<HintArrow*> idle_;
  engine::TweenPtr groupFade_;
  engine::TweenPtr outlineFade_;
  engine::TweenPtr backgroundFade_;
};

}  // namespace tarvex
