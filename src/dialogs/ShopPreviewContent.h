#pragma once
// The look at a skin before buying it: the ball rolls to and fro along a nine-tile track, with
// the price and the buy and cancel buttons under it.
#include "core/Ball.h"
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "core/level/TileDefs.h"
#include "dialogs/ShopDialogContent.h"

namespace tarvex {

class ShopPreviewContent : public ShopDialogContent {
 public:
  using Path = TileDefs::Path;
  static constexpr float tileWidth = 200;
  // Entry and exit side of each tile of the demonstration track.
  static constexpr std::array<std::pair<std::optional<Path>, std::optional<Path>>, 9> tilePath{{
      {std::nullopt, Path::Right},
      {Path::Left, Path::Right},
      {Path::Left, Path::Down},
      {Path::Up, Path::Left},
      {Path::Right, Path::Left},
      {Path::Right, Path::Down},
      {Path::Up, Path::Right},
      {Path::Left, Path::Right},
      {Path::Left, std::nullopt},
  }};
  static constexpr float kTurn = 0.25f;
  static constexpr float kWait = 0.25f;
  static constexpr float kEnds = 0.5f;
  static constexpr float kMiddle = 4.0f;

  ShopPreviewContent();

  void GenerateBall(int index);
  void SetOnClickBuy(std::function<void()> action) { onClickBuy_ = std::move(action); }
  void SetOnClickCancel(std::function<void()> action) { onClickCancel_ = std::move(action); }

  Ball* ball() const { return ball_.Get(); }
  engine::Node* ballContent() const;
  engine::Button* buttonBuy() const { return buttonBuy_; }
  engine::Button* buttonCancel() const { return buttonCancel_; }
  bool IsDemonstrating() const { return sequenceMove_ != nullptr; }
  // Where tile `i` of the track sits on the card.
  static engine::Vec2 TileCentre(int i);

  void OnCreate() override;
  void OnLateUpdate(float dt) override;
  void OnDestroy() override;

 protected:
  void OnShowComplete() override;
  void OnHideComplete() override;

 private:
  void StopDemonstration();

  engine::Node* track_ = nullptr;
  engine::Node* ballPlace_ = nullptr;
  engine::Text* price_ = nullptr;
  engine::Button* buttonBuy_ = nullptr;
  engine::Button* buttonCancel_ = nullptr;
  engine::NodeRef<Ball> ball_;
  std::function<void()> onClickBuy_;
  std::function<void()> onClickCancel_;
  engine::TweenPtr sequenceMove_;
  engine::Vec2 lastPosition_;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
