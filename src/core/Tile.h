#pragma once
// One square piece of the board. It draws itself, turns a drag into a slide and a tap into a
// quarter turn, animates both and reports each finished move to its owner (the board in play,
// the level editor in the editor). It also holds the geometry every mover on a tile follows:
// where tracks meet the edges, the curve through a tile and the headings along it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/level/CellPos.h"
#include "core/level/TileDefs.h"
#include "core/level/TileP.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class Tile : public engine::Node, public TileDefs {
 public:
  // What a tile asks of the object that owns it. The board answers in play, the editor in the
  // editor scene.
  class Owner {
   public:
    virtual ~Owner() = default;
    // May this tile slide one cell by `direction` now (the tile has checked its own type).
    virtual bool CanMove(Tile& tile, CellPos direction) = 0;
    virtual bool CanRotate(Tile& tile) = 0;
    // Called the moment a tile turns, before its animation.
    virtual void RotateTile(Tile& tile, bool clockwise) = 0;
    // Drags are refused once the level is complete.
    virtual bool IsLevelComplete() const { return false; }
    // In play a tap always turns clockwise; the editor decides by its capture mode.
    virtual bool TapTurnsClockwise() const { return true; }
    virtual void OnTilePointerDown(Tile& /*tile*/) {}
  };

  // The reference picture size; the turn marker and a linked star are scaled by width / this.
  static constexpr float imageSize = 195.0f;
  // The seam left between neighbouring tile pictures.
  static constexpr float seam = 2.5f;
  static constexpr float slideDuration = 0.15f;
  static constexpr float turnDuration = 0.15f;
  // A release at this speed (board units per second) or faster completes the slide.
  static constexpr float flickSpeed = 100.0f;

  Tile(const TileP& tileP, CellPos position, float width, Owner* owner);
  ~Tile() override;

  // ---- state ----
  const TileP& p() const { return p_; }
  float width() const { return width_; }
  CellPos position() const { return position_; }
  // Only the owner re-keys a tile (its ChangeTilePosition).
  void SetPosition(CellPos position) { position_ = position; }
  Owner* GetOwner() const { return owner_; }
  void SetOwner(Owner* owner) { owner_ = owner; }
  bool isQuickMove() const { return isQuickMove_; }
  void setIsQuickMove(bool quick) { isQuickMove_ = quick; }
  bool dragging() const { return dragging_; }
  bool pointDown() const { return pointDown_; }
  CellPos moveDirect() const { return moveDirect_; }
  float targetAngle() const { return targetAngle_; }

  // The owner's move handler: a slide reports the new cell, a turn reports none.
  engine::Event<Tile&, std::optional<CellPos>> onTileMoveComplete;

  // The picture's frame (turned during turn animations) and the frame the ball is drawn in.
  engine::Node* image() const { return image_; }
  engine::Node* imageRotate() const { return imageRotate_; }
  engine::Node* locateRT() const { return locateRT_; }
  engine::Node* star() const { return star_.Get(); }
  engine::Node* rotateMarker() const { return rotate_; }

  // ---- static geometry, in units relative to the tile centre ----
  static engine::Vec2 PathOffset(Path path);
  static engine::Vec2 GetPathPosition(std::optional<Path> path, float width,
                                      std::optional<Path> otherPath);
  static float GetStartAndGoalOffset() { return startAndGoalOffset; }
  // [end, control next to the start, control next to the end] of the one cubic segment that
  // starts at the entry point.
  static std::array<engine::Vec2, 3> CalculateBezierPath(std::optional<Path> inPath,
                                                         std::optional<Path> outPath, float width);
  // Headings in degrees: up 0, left 90, down 180, right -90.
  static void CalculateTargetAngle(std::optional<Path> inPath, std::optional<Path> outPath,
                                   float& inAngle, float& outAngle);
  static Path GetRotatePath(Path path, bool clockwise);
  // Rotates every element of `paths` in place and returns the same sides sorted ascending.
  static std::vector<Path> GetRotatePaths(std::vector<Path>& paths, bool clockwise);
  // The picture of a tile kind; empty when the kind table has no entry for it.
  static std::string SpriteFor(Type type, const std::vector<Path>& paths);

  // ---- geometry of this tile ----
  // The centre of the tile's cell in board units (origin at the board's lower-left corner).
  engine::Vec2 localPosition() const { return GetLocalPosition(position_); }
  engine::Vec2 GetLocalPosition(CellPos cell) const;
  std::vector<Path> Paths() const;

  // ---- pictures ----
  // Takes another cell record in place (the level editor swaps tiles this way) and redraws.
  void SetP(const TileP& p);
  void UpdateUI();
  std::string GetImageSprite() const;
  // Shows or hides the turn marker of a turnable tile.
  void SetRotateMarker(bool show);

  // ---- moves ----
  bool CanMove(CellPos direction);
  void Move(CellPos cell, bool notify, std::function<void()> onComplete = {});
  void Rotate(bool clockwise, bool notify, std::function<void()> onComplete = {});
  // Turns into another tile's shape (the challenge hand-over).
  void Rotate(float duration, const TileP& tileP, std::function<void()> onComplete = {});
  void ResetLocateRT();
  void StopDragging() { dragging_ = false; }
  bool IsAnimActive() const;

  // ---- stars ----
  engine::Vec2 CalcStarPosition() const;
  void LinkStar(engine::Node* star);
  engine::Node* UnlinkStar();

  // ---- engine hooks ----
  void OnLateUpdate(float dt) override;
  void OnDestroy() override;
  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerClick(const engine::PointerEvent& /*e*/) override {}
  bool HandlesClick() const override { return true; }
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;

 private:
  static bool Running(const engine::TweenPtr& tween);
  void StartDrag(const engine::PointerEvent& e);
  // The pointer in board units (the tile's parent frame).
  engine::Vec2 BoardPoint(const engine::PointerEvent& e) const;
  float DistanceFromCell() const;
  void PlayTurn(float duration, float angle, std::function<void()> onComplete);
  void PlaySlideSound();

  TileP p_;
  float width_;
  CellPos position_;
  Owner* owner_;
  bool isQuickMove_ = false;

  engine::Node* image_ = nullptr;
  engine::Node* imageRotate_ = nullptr;
  engine::Node* locateRT_ = nullptr;
  engine::Node* rotate_ = nullptr;
  std::string sprite_;
  std::string rotateSprite_;
  engine::NodeRef<engine::Node> star_;
  engine::Vec2 starOffset_;  // the star's place in the picture's frame
  // The star's scale when it was last re-parented, and the picture's scale then.
  engine::Node* starParent_ = nullptr;
  engine::Vec2 starBaseScale_{1, 1};
  float starBasePictureScale_ = 1;

  CellPos moveDirect_{};
  float targetAngle_ = 0;
  bool pointDown_ = false;
  bool dragging_ = false;
  engine::Vec2 beginMousePosition_;
  float beginDragTime_ = 0;

  engine::TweenPtr sequenceMove_;
  engine::TweenPtr sequenceRotate_;
  engine::TweenPtr sequenceLocateRT_;
};

}  // namespace tarvex
