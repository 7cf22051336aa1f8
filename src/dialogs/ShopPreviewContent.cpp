/*
 * Shows a skin's ball rolling over a small track of tiles, with its price and the buy and cancel
 * buttons. GenerateBall sets the price and places the ball; once the card has slid in,
 * OnShowComplete starts an endless sequence that rolls it to the goal and back. The sequence moves
 * the ball, while OnLateUpdate turns it to face its travel by comparing positions between frames.
 * A new ball, the end of hiding and destruction all go through StopDemonstration.
 */
#include "dialogs/ShopPreviewContent.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/Ball.h"
#include "core/BallProvider.h"
#include "core/Tile.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rules/ThemeStrategy.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
// Lifts the track above the card's centre, leaving the lower part to the price at -290 and the
// buttons at -430.
constexpr float kTrackY = 90;

// The sides of a track tile, for its picture.
std::vector<TileDefs::Path> Sides(int i) {
  std::vector<TileDefs::Path> sides;
  // A side that is not set is skipped, so a tile open at one end yields a single entry.
  if (ShopPreviewContent::tilePath[i].first)
    sides.push_back(*ShopPreviewContent::tilePath[i].first);
  if (ShopPreviewContent::tilePath[i].second) {
    sides.push_back(*ShopPreviewContent::tilePath[i].second);
  }
  return sides;
}

// Tile i's crossing as cubic segments in track units.
void AppendCurve(int i, std::vector<engine::Vec2>& points) {
  const auto& [in, out] = ShopPreviewContent::tilePath[i];
  const engine::Vec2 centre = ShopPreviewContent::TileCentre(i);
  for (engine::Vec2 p : Tile::CalculateBezierPath(in, out, ShopPreviewContent::tileWidth)) {
    // The curve comes relative to the tile's centre, so the centre is added to join the tiles into
    // one path.
    points.push_back(centre + p);
  }
}

// Rolls over tiles first to last, both included, as a single tween. The ease spans the whole
// stretch, so the ball does not slow down at each tile border.
engine::TweenPtr Roll(Ball& ball, int first, int last, float seconds, engine::Ease ease) {
  std::vector<engine::Vec2> points;
  for (int i = first; i <= last; ++i) AppendCurve(i, points);
  engine::PathOptions options;
  options.type = engine::PathOptions::Type::CubicBezier;
  options.local = true;
  engine::TweenPtr roll = engine::DOPath(ball, std::move(points), seconds, options);
  roll->SetEase(ease);
  return roll;
}
}  // namespace

ShopPreviewContent::ShopPreviewContent() : ShopDialogContent("ShopPreviewContent") {}

// Tile 2 is at (tileWidth, tileWidth). Tile 3 has row 1 and step 0, and the odd row flips that to
// column 2, giving (tileWidth, 0), right below it. Consecutive tiles therefore always touch.
engine::Vec2 ShopPreviewContent::TileCentre(int i) {
  // Three rows of three, snaking from the upper left to the lower right.
  const int row = i / 3;
  const int step = i % 3;
  const int column = row % 2 == 0 ? step : 2 - step;
  return {static_cast<float>(column - 1) * tileWidth, static_cast<float>(1 - row) * tileWidth};
}

void ShopPreviewContent::OnCreate() {
  ShopDialogContent::OnCreate();
  track_ = Create<engine::Node>("tiles");
  track_->SetLocalPosition({0, kTrackY});
  for (int i = 0; i < static_cast<int>(tilePath.size()); ++i) {
    const Tile::Type type = i == 0                                       ? Tile::Type::Start
                            : i == static_cast<int>(tilePath.size()) - 1 ? Tile::Type::Goal
                                                                         : Tile::Type::Normal;
    auto* tile =
        track_->Create<engine::Image>("tile" + std::to_string(i), Tile::SpriteFor(type, Sides(i)));
    tile->SetSize({tileWidth, tileWidth});
    tile->SetLocalPosition(TileCentre(i));
    tile->SetRaycastTarget(false);
  }
  ballPlace_ = track_->Create<engine::Node>("ball");

  auto* priceLine = Create<engine::Node>("price");
  priceLine->SetLocalPosition({0, -290});
  auto* gem = priceLine->Create<engine::Image>("gem", "Art/Header/ruby.svg");
  gem->SetSize({70, 70});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({-60, 0});
  price_ = AddCardText("textPrice", 64, {0, 0}, {160, 90});
  // AddCardText hangs the text on the card, so it is moved under the price line and placed again,
  // now in that line's coordinates beside the gem.
  price_->SetParent(priceLine, false);
  price_->SetLocalPosition({40, 0});

  buttonCancel_ = AddCardButton("buttonCancel", engine::LocalizationKey("CANCEL"),
                                "Art/Dialogs/button_red.svg", {-200, -430});
  buttonBuy_ = AddCardButton("buttonBuy", engine::LocalizationKey("BUY"),
                             "Art/Dialogs/button_green.svg", {200, -430});
  clicks_.push_back(buttonBuy_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    if (onClickBuy_) onClickBuy_();
  }));
  clicks_.push_back(buttonCancel_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    if (onClickCancel_) onClickCancel_();
  }));
}

engine::Node* ShopPreviewContent::ballContent() const {
  Ball* b = ball_.Get();
  return b ? b->content() : nullptr;
}

void ShopPreviewContent::GenerateBall(int index) {
  // Must come before the old ball is destroyed, because the running sequence moves that ball and
  // its trail is stopped through it.
  StopDemonstration();
  if (Ball* old = ball_.Get()) old->Destroy();
  // The price is set before the provider is checked, so it is right even when no ball can be made.
  price_->SetString(std::to_string(Corvane::Strategy::ThemeStrategy::GetBallPrice(index)));
  BallProvider* provider = BallProvider::Instance();
  if (!provider) return;
  ball_ = provider->GetBall(index, ballPlace_);
  Ball* b = ball_.Get();
  if (!b) return;
  b->SetLocalScale(tileWidth / Tile::imageSize);
  b->SetLocalPosition({});
  // Heading 0 points up and -90 points right, towards tile 1.
  b->content()->SetLocalRotation(-90);
  lastPosition_ = b->LocalPosition();
}

void ShopPreviewContent::OnShowComplete() {
  Ball* b = ball_.Get();
  if (!b) return;
  const auto& [in, out] = tilePath.front();
  b->SetLocalPosition(TileCentre(0) + Tile::GetPathPosition(in, tileWidth, out));
  // Records the jump to the start of the path, so OnLateUpdate does not read it as travel and turn
  // the ball.
  lastPosition_ = b->LocalPosition();
  engine::Node* heading = b->content();
  const int last = static_cast<int>(tilePath.size()) - 1;
  engine::TweenPtr faceForward = engine::DORotate(*heading, -90, kTurn);
  faceForward->SetEase(engine::Ease::InOutSine);
  // The bottom row is crossed rightwards, so the ball turns to 90, facing left, before the way
  // back.
  engine::TweenPtr faceBack = engine::DORotate(*heading, 90, kTurn);
  faceBack->SetEase(engine::Ease::InOutSine);
  auto sequence = engine::Sequence::Create();
  sequence->Append(faceForward)
      .AppendInterval(kWait)
      .Append(Roll(*b, 0, 0, kEnds, engine::Ease::InQuad))
      .Append(Roll(*b, 1, last - 1, kMiddle, engine::Ease::Linear))
      .Append(Roll(*b, last, last, kEnds, engine::Ease::OutQuad))
      .AppendInterval(kWait)
      .Append(faceBack);
  // The linear ease on the whole leaves the easing of each part undistorted. Yoyo plays the parts
  // backwards on every second pass, which brings the ball home along the same track.
  sequence->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
  sequence->SetLink(this);
  sequenceMove_ = sequence;
  if (b->trail()) b->trail()->Play();
}

void ShopPreviewContent::OnLateUpdate(float) {
  Ball* b = ball_.Get();
  if (!b || !sequenceMove_) return;
  const engine::Vec2 moved = b->LocalPosition() - lastPosition_;
  lastPosition_ = b->LocalPosition();
  // During the turns and waits the ball stands still. Without this return atan2(0, 0) would give 0
  // and point it up, overriding the turning tweens.
  if (std::abs(moved.x) + std::abs(moved.y) < 1e-3f) return;
  // Moving right, (1, 0), gives atan2(-1, 0), which is -90; moving up, (0, 1), gives 0.
  b->content()->SetLocalRotation(std::atan2(-moved.x, moved.y) * 180.0f /
                                 std::numbers::pi_v<float>);
}

// Can be called at any time, with no sequence or ball as well. Clearing the handle also makes
// OnLateUpdate leave the heading alone.
void ShopPreviewContent::StopDemonstration() {
  if (sequenceMove_) sequenceMove_->Kill();
  sequenceMove_.reset();
  if (Ball* b = ball_.Get(); b && b->trail()) b->trail()->Stop();
}

// The ball keeps rolling while the card slides out and stops only once it is hidden.
void ShopPreviewContent::OnHideComplete() { StopDemonstration(); }

void ShopPreviewContent::OnDestroy() { StopDemonstration(); }

}  // namespace tarvex
