#pragma once
// The ball that rolls along the track. It belongs to one tile at a time, knows the sides it
// entered and will leave through, and crosses the tile along the tile's curve in a time set by
// its motion and speed-up. The board hands it from tile to tile; the ball never looks at the
// grid.
//
// Layout: the ball sits in its layer (`locate`), which follows the target tile's ball frame, so
// a sliding or turning tile carries the ball along. Scaling the ball node scales its look only
// (the board scales it by tile width / Tile::imageSize); its place on the curve is in the
// layer's units, which are board units.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/Tile.h"
#include "core/level/BallDefs.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/ParticleEmitter.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class Ball : public engine::Node, public BallDefs {
 public:
  using Path = Tile::Path;

  // The ball's own picture size, in the same units as Tile::imageSize.
  static constexpr float pictureSize = 56.0f;

  // The two parts a skin supplies: the ball picture (kept upright) and the heading part
  // (turned to the direction of travel); a breathing skin fades its picture in and out.
  struct Skin {
    std::string ball;
    std::string content;
    bool animated = false;
    engine::Color trail{255, 190, 170, 150};
  };

  explicit Ball(Skin skin);

  // ---- set-up ----
  Ball& SetTile(Tile* tile, std::optional<Path> outPath);
  // With ownLayer the layer goes when the ball does (the provider makes one per ball).
  Ball& SetLocate(engine::Node* locate, bool ownLayer = false);
  Ball& SetOnUpdate(std::function<void(float)> onUpdate);
  Ball& SetMoveType(MoveType type);
  Ball& SetAccelerateType(AccelerateType type);
  // The entry side on the target tile: its first side other than the exit side.
  std::optional<Path> GetInPath() const;

  // ---- motion ----
  // Crosses the target tile; onMiddle runs halfway (a star on the tile), onComplete at the end.
  // Ignored while a crossing runs, and on a tile without a curve.
  void Move(std::function<void()> onComplete, std::function<void()> onMiddle = {});
  void MovePause();
  void MoveResume();
  // The target tile turned a quarter turn; the ball's sides turn with it.
  void Rotate(bool clockwise);
  // Ends the ball: onComplete runs at once; the ball fades out meanwhile.
  void Destroy(std::function<void()> onComplete);
  using engine::Node::Destroy;
  // Level editor: roll back over the target tile, then stand on `tile` leaving through `path`.
  void Undo(Tile* tile, std::optional<Path> path, std::function<void()> onComplete);

  // ---- state ----
  bool IsMoving() const { return isMoving_; }
  MoveType TypeMove() const { return typeMove_; }
  AccelerateType TypeAccelerate() const { return typeAccelerate_; }
  Tile* TargetTile() const { return targetTile_.Get(); }
  std::optional<Path> InPath() const { return inPath_; }
  std::optional<Path> OutPath() const { return outPath_; }
  bool isPauseMove() const { return isPauseMove_; }
  float moveTimeScale() const { return moveTimeScale_; }
  float destroyTimeScale() const { return destroyTimeScale_; }
  const std::optional<std::array<engine::Vec2, 3>>& bezierPaths() const { return bezierPaths_; }
  engine::Node* locate() const { return locate_.Get(); }
  // The skin parts' frames: the picture's (upright) and the heading part's parent.
  engine::Node* ballTransform() const { return ballTransform_; }
  engine::Node* content() const { return heading_; }
  const Skin& skin() const { return skin_; }
  // Puts new skin parts under the two frames in place of the current ones.
  void SetSkin(Skin skin);
  // The current skin parts: the picture and the heading part.
  engine::Node* ballPart() const { return ballPart_.Get(); }
  engine::Node* contentPart() const { return contentPart_.Get(); }
  engine::ParticleEmitter* trail() const { return trail_.Get(); }

  // ---- engine hooks ----
  void OnLateUpdate(float dt) override;
  void OnDestroy() override;

 private:
  static float BaseDuration(const Tile& tile);
  void PlaceAtEntry();
  void UpdateSpeed();
  void FollowTile();

  Skin skin_;
  engine::Node* ballTransform_ = nullptr;
  engine::Node* heading_ = nullptr;
  engine::NodeRef<engine::Node> ballPart_;
  engine::NodeRef<engine::Node> contentPart_;
  engine::NodeRef<engine::ParticleEmitter> trail_;
  engine::NodeRef<engine::Node> locate_;
  bool ownsLocate_ = false;
  engine::NodeRef<Tile> targetTile_;
  std::optional<Path> inPath_;
  std::optional<Path> outPath_;
  std::optional<std::array<engine::Vec2, 3>> bezierPaths_;
  bool isMoving_ = false;
  MoveType typeMove_ = MoveType::Normal;
  AccelerateType typeAccelerate_ = AccelerateType::Normal;
  bool isPauseMove_ = false;
  float moveTimeScale_ = 1;
  float destroyTimeScale_ = 1;
  std::function<void(float)> onUpdate_;
  engine::TweenPtr sequenceMove_;
  engine::TweenPtr sequenceDestroy_;
};

}  // namespace tarvex
