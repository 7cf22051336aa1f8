// The ball: crossing times by motion and speed-up, pausing, changes during a crossing, following
// a sliding or turning tile, progress reports, skins and the provider.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Ball.h"
#include "core/BallAnimation1.h"
#include "core/BallProvider.h"
#include "core/Tile.h"
#include "engine/runtime/App.h"
#include "rules/ThemeStrategy.h"
#include "support/FreshGame.h"

namespace tarvex {
namespace {

using engine::Vec2;
using P = Tile::Path;
using T = Tile::Type;
using Move = Ball::MoveType;
using Acce = Ball::AccelerateType;

// Tiles are 100 wide, so a tile's sides lie 50 from its centre; the expected entry and exit points
// below rest on that.
constexpr float kWidth = 100;
// One frame is a millisecond. The shortest crossing timed here, 0.008 s, still spans eight frames,
// and the time tolerances are given as multiples of this step.
constexpr float kStep = 0.001f;

TileP MakeTileP(T type, std::vector<P> paths) {
  TileP p;
  p.type = type;
  p.paths = std::move(paths);
  return p;
}

// Tiles and ball hang on a plain node rather than a Board, so nothing else starts, steers or stops
// the ball. Tests call SetTile to choose the track, then Move to cross it, and advance time only
// by stepping the app.
class BallPlay : public ::testing::Test {
 protected:
  testing::FreshGame game_;

  Tile* AddTile(TileP p, CellPos cell) { return board->Create<Tile>(p, cell, kWidth, nullptr); }
  // Gives skin 0 and runs one frame before handing the ball over, so a test's own timing starts
  // after that frame.
  Ball* MakeBall() {
    Ball* ball = BallProvider::Instance()->GetBall(0, board);
    app.Step(kStep);
    return ball;
  }
  // Seconds of game time until the crossing in progress ends.
  float TimeToFinish(Ball& ball, float limit = 20) {
    // Returns at the first frame in which the ball has stopped, so the result is exact only to a
    // frame. A ball that never stops yields about the limit, which fails the caller's comparison
    // instead of hanging the test.
    float start = app.Time();
    while (ball.IsMoving() && app.Time() - start < limit) app.Step(kStep);
    return app.Time() - start;
  }

  // Must stay declared before board, whose initialiser already uses the app's scene root.
  engine::App app;
  engine::Node* board = app.SceneRoot().Create<engine::Node>("Board");
};

TEST_F(BallPlay, CrossingTimesFollowMotionAndSpeedUp) {
  struct Case {
    Move move;
    Acce acce;
    bool twoSided;
    float seconds;
  };
  // Times scale with track length: a start tile's track runs from 7.5 behind the centre to the
  // edge, 57.5 of 100, hence 0.2 x 0.575 = 0.115 s and 5 x 0.575 = 2.875 s. Acce divides a time by
  // 10 and Hint by 25, in both motions.
  const Case cases[] = {
      {Move::Normal, Acce::Normal, true, 0.2f},     {Move::Normal, Acce::Normal, false, 0.115f},
      {Move::Normal, Acce::Acce, true, 0.02f},      {Move::Normal, Acce::Hint, true, 0.008f},
      {Move::MovingMode, Acce::Normal, true, 5.0f}, {Move::MovingMode, Acce::Normal, false, 2.875f},
      {Move::MovingMode, Acce::Acce, true, 0.5f},   {Move::MovingMode, Acce::Acce, false, 0.2875f},
      {Move::MovingMode, Acce::Hint, true, 0.2f},
  };
  Tile* start = AddTile(MakeTileP(T::Start, {P::Right}), {0, 0, 0});
  Tile* straight = AddTile(MakeTileP(T::Normal, {P::Left, P::Right}), {1, 0, 0});
  Ball* ball = MakeBall();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.move) << "/" << static_cast<int>(c.acce)
                                      << (c.twoSided ? " two-sided" : " start"));
    if (c.twoSided) {
      // The same ball serves all cases; SetTile puts it back at the beginning of a track, so no
      // case depends on where the last one ended.
      ball->SetTile(straight, P::Right);
    } else {
      ball->SetTile(start, P::Right);
    }
    ball->SetMoveType(c.move).SetAccelerateType(c.acce);
    int done = 0;
    ball->Move([&] { ++done; });
    EXPECT_TRUE(ball->IsMoving());
    EXPECT_NEAR(TimeToFinish(*ball), c.seconds, 2 * kStep);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(BallPlay, ASpeedChangeAppliesToTheCrossingInProgress) {
  Tile* tile = AddTile(MakeTileP(T::Normal, {P::Left, P::Right}), {0, 0, 0});
  Ball* ball = MakeBall();
  ball->SetTile(tile, P::Right).SetMoveType(Move::MovingMode);
  ball->Move({});
  app.RunFor(1.0f);
  // Completing a moving level mid-crossing: the rest goes 25 times faster.
  ball->SetMoveType(Move::Normal);
  // One second of a 5 s crossing is spent, leaving 4 s at the old pace. Normal motion is 5 / 0.2 =
  // 25 times faster, so 0.16 s remain. A speed fixed when Move was called would still need 4 s.
  EXPECT_NEAR(TimeToFinish(*ball), 4.0f / 25, 3 * kStep);
}

TEST_F(BallPlay, PauseFreezesTheCrossingWhereItIs) {
  Tile* tile = AddTile(MakeTileP(T::Normal, {P::Left, P::Up}), {0, 0, 0});
  Ball* ball = MakeBall();
  ball->SetTile(tile, P::Up);
  ball->Move({});
  // 100 frames of 1 ms are half of the 0.2 s crossing, which is why 0.1 s must be left after the
  // resume.
  for (int i = 0; i < 100; ++i) app.Step(kStep);
  Vec2 held = ball->LocalPosition();
  ball->MovePause();
  EXPECT_FLOAT_EQ(ball->moveTimeScale(), 0);
  EXPECT_FLOAT_EQ(ball->destroyTimeScale(), 0);
  app.RunFor(1.0f);
  EXPECT_EQ(ball->LocalPosition(), held);
  // A pause is not an end: the crossing stays in progress with its time scales at zero, so
  // IsMoving cannot be used to tell whether the ball is paused.
  EXPECT_TRUE(ball->IsMoving());
  ball->MoveResume();
  EXPECT_NEAR(TimeToFinish(*ball), 0.1f, 2 * kStep);
  EXPECT_NEAR(ball->LocalPosition().x, 0, 1e-3);
  EXPECT_NEAR(ball->LocalPosition().y, 50, 1e-3);
}

TEST_F(BallPlay, ProgressIsReportedAndTheMiddleStepRunsOnce) {
  Tile* tile = AddTile(MakeTileP(T::Normal, {P::Down, P::Up}), {0, 0, 0});
  Ball* ball = MakeBall();
  std::vector<float> reports;
  ball->SetOnUpdate([&](float f) { reports.push_back(f); });
  ball->SetTile(tile, P::Up);
  int middle = 0;
  std::vector<float> middleAt;
  ball->Move({}, [&] {
    ++middle;
    // Notes the progress last reported when the middle step runs, to compare with one half below.
    // A frame is 0.005 of this crossing, so the 0.02 allowed is four frames.
    middleAt.push_back(reports.empty() ? 0 : reports.back());
  });
  TimeToFinish(*ball);
  ASSERT_GT(reports.size(), 10u);
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
  EXPECT_FLOAT_EQ(reports.back(), 1.0f);
  EXPECT_EQ(middle, 1);
  EXPECT_NEAR(middleAt[0], 0.5f, 0.02f);
}

TEST_F(BallPlay, MoveIsIgnoredWhileCrossingAndWithoutACurve) {
  Ball* ball = MakeBall();
  int called = 0;
  ball->Move([&] { ++called; });  // no tile yet: no curve
  EXPECT_FALSE(ball->IsMoving());
  app.RunFor(1.0f);
  // The refused callback is dropped, not kept for when a tile arrives.
  EXPECT_EQ(called, 0);

  Tile* tile = AddTile(MakeTileP(T::Normal, {P::Down, P::Up}), {0, 0, 0});
  ball->SetTile(tile, P::Up);
  int first = 0, second = 0;
  ball->Move([&] { ++first; });
  ball->Move([&] { ++second; });
  // Long enough for five crossings, so a second Move that had been queued behind the first would
  // have shown itself.
  app.RunFor(1.0f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(BallPlay, EntersEachKindOfTileWhereItsTrackBegins) {
  struct Case {
    T type;
    std::vector<P> sides;
    std::optional<P> out;
    std::optional<P> in;
    Vec2 entry;
    float heading;
  };
  // The side passed to SetTile is the exit, and the entry is the side left over. A start has no
  // entry and a goal no exit. Headings count anticlockwise from up: entering at the left means
  // rolling right, -90; entering at the top means rolling down, 180.
  const Case cases[] = {
      {T::Start, {P::Up}, P::Up, std::nullopt, {0, -7.5f}, 0},
      {T::Normal, {P::Left, P::Up}, P::Up, P::Left, {-50, 0}, -90},
      {T::Normal, {P::Left, P::Up}, P::Left, P::Up, {0, 50}, 180},
      {T::Goal, {P::Right}, std::nullopt, P::Right, {50, 0}, 90},
  };
  Ball* ball = MakeBall();
  for (const Case& c : cases) {
    Tile* tile = AddTile(MakeTileP(c.type, c.sides), {0, 0, 0});
    ball->SetTile(tile, c.out);
    EXPECT_EQ(ball->InPath(), c.in);
    EXPECT_NEAR(ball->LocalPosition().x, c.entry.x, 1e-4);
    EXPECT_NEAR(ball->LocalPosition().y, c.entry.y, 1e-4);
    EXPECT_FLOAT_EQ(ball->content()->LocalRotation(), c.heading);
    ASSERT_TRUE(ball->bezierPaths().has_value());
  }
}

TEST_F(BallPlay, TheBallIsCarriedByASlidingTile) {
  Tile* tile = AddTile(MakeTileP(T::Normal, {P::Left, P::Right}), {0, 0, 0});
  Ball* ball = MakeBall();
  ball->SetTile(tile, P::Right);
  app.Step(kStep);
  Vec2 before = ball->WorldPosition();
  // The ball itself is never told to move, so the whole shift of one tile width has to come from
  // the tile under it.
  tile->Move({1, 0, 0}, false);
  app.RunFor(0.5f);
  Vec2 after = ball->WorldPosition();
  EXPECT_NEAR(after.x - before.x, kWidth, 1e-3);
  EXPECT_NEAR(after.y - before.y, 0, 1e-3);
}

TEST_F(BallPlay, TheBallTurnsWithItsTileAndKeepsItsPictureUpright) {
  Tile* tile = AddTile(MakeTileP(T::Normal, {P::Left, P::Up}), {0, 0, 0});
  Ball* ball = MakeBall();
  ball->SetTile(tile, P::Up);
  tile->Rotate(true, false);
  // Tile and ball are turned by separate calls. A quarter turn clockwise takes Left to Up and Up
  // to Right, so the ball waiting at the left edge, (-50, 0), ends at the top edge, (0, 50).
  ball->Rotate(true);
  EXPECT_EQ(ball->InPath(), P::Up);
  EXPECT_EQ(ball->OutPath(), P::Right);
  app.RunFor(0.5f);
  Vec2 offset = ball->WorldPosition() - tile->WorldPosition();
  EXPECT_NEAR(offset.x, 0, 1e-3);
  EXPECT_NEAR(offset.y, 50, 1e-3);
  EXPECT_NEAR(ball->ballTransform()->WorldRotation(), 0, 1e-3);
}

TEST_F(BallPlay, TheProvidersLayerGoesWithTheBallOrWhenReplaced) {
  Ball* first = MakeBall();
  // A NodeRef turns false once its node is gone, where a plain pointer would dangle. Removal shows
  // only after a frame, hence the step before each check.
  engine::NodeRef<engine::Node> made(first->locate());
  first->Destroy();
  app.Step(kStep);
  EXPECT_FALSE(made) << "a ball takes the layer made for it";

  Ball* second = MakeBall();
  engine::NodeRef<engine::Node> madeAgain(second->locate());
  auto* own = board->Create<engine::Node>("OwnLayer");
  second->SetLocate(own);
  app.Step(kStep);
  EXPECT_FALSE(madeAgain) << "no empty layer is left behind";
  EXPECT_EQ(second->Parent(), own);
  // The trail sits beside the ball in the layer, not under the ball, so SetLocate has to move
  // both.
  EXPECT_EQ(second->trail()->Parent(), own);
  engine::NodeRef<engine::Node> kept(own);
  second->Destroy();
  app.Step(kStep);
  EXPECT_TRUE(kept) << "a layer given by the caller stays the caller's";
}

TEST_F(BallPlay, DestroyEndsAtOnceAndFadesTheBall) {
  Ball* ball = MakeBall();
  int ended = 0;
  ball->Destroy([&] { ++ended; });
  // The callback has already run when Destroy returns, before any frame of the fade, so it must
  // not be taken as a sign that the ball has vanished.
  EXPECT_EQ(ended, 1);
  app.RunFor(1.0f);
  EXPECT_FLOAT_EQ(ball->Alpha(), 0);
}

TEST_F(BallPlay, SkinsOutsideTheListLeaveTheLookUnchanged) {
  Ball* ball = MakeBall();
  const std::string look = ball->skin().ball;
  EXPECT_EQ(look, "Art/Ball/ball_0.svg");
  // Valid indices run from 0 to SkinCount() - 1; these are one below, one above and far above.
  for (int index : {-1, BallProvider::SkinCount(), 99}) {
    BallProvider::Instance()->UpdateBall(index, *ball);
    EXPECT_EQ(ball->skin().ball, look) << index;
  }
}

TEST_F(BallPlay, EverySkinOfTheRulesHasItsOwnLook) {
  // The provider's list and the rules' count have to grow together; a skin added to just one of
  // them stops the test here.
  ASSERT_EQ(BallProvider::SkinCount(), Corvane::Strategy::ThemeStrategy::BallCount());
  std::set<std::string> looks;
  for (int i = 0; i < BallProvider::SkinCount(); ++i) {
    Ball* ball = BallProvider::Instance()->GetBall(i, board);
    ASSERT_NE(ball, nullptr);
    // insert reports false for a picture already in the set, so two skins sharing one fail.
    EXPECT_TRUE(looks.insert(ball->skin().ball).second) << i;
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(TARVEX_CONTENT_DIR) / ball->skin().ball))
        << ball->skin().ball;
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(TARVEX_CONTENT_DIR) / ball->skin().content))
        << ball->skin().content;
  }
}

TEST_F(BallPlay, ANewSkinReplacesBothPartsAndBreathingSkinsFade) {
  Ball* ball = MakeBall();
  engine::NodeRef<engine::Node> oldPicture(ball->ballPart());
  BallProvider::Instance()->UpdateBall(12, *ball);
  app.Step(kStep);
  EXPECT_FALSE(oldPicture) << "the old parts go";
  EXPECT_EQ(ball->skin().ball, "Art/Ball/ball_12.svg");
  EXPECT_EQ(ball->ballPart()->Parent(), ball->ballTransform());
  EXPECT_EQ(ball->contentPart()->Parent(), ball->content());
  // Skin 12 draws its ball with BallAnimation1, which fades to kAlpha in kSeconds and returns to
  // full in the next kSeconds. Skin 1 does not, so changing to it must also remove the animated
  // part.
  ASSERT_NE(dynamic_cast<BallAnimation1*>(ball->ballPart()), nullptr);
  app.RunFor(BallAnimation1::kSeconds);
  EXPECT_NEAR(ball->ballPart()->Alpha(), BallAnimation1::kAlpha, 0.05f);
  app.RunFor(BallAnimation1::kSeconds);
  EXPECT_NEAR(ball->ballPart()->Alpha(), 1, 0.05f) << "and back";
  BallProvider::Instance()->UpdateBall(1, *ball);
  app.Step(kStep);
  EXPECT_EQ(dynamic_cast<BallAnimation1*>(ball->ballPart()), nullptr);
}

TEST_F(BallPlay, OneProviderForTheWholeRun) {
  BallProvider* first = BallProvider::Instance();
  ASSERT_NE(first, nullptr);
  engine::NodeRef<BallProvider> second(app.SceneRoot().Create<BallProvider>());
  app.Step(kStep);
  // The later provider gives way and is gone after a frame, while Instance() keeps returning the
  // first.
  EXPECT_FALSE(second);
  EXPECT_EQ(BallProvider::Instance(), first);
  Ball* ball = first->GetBall(board);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->locate()->Parent(), board);
  // Without a parent there is no ball, so callers must be ready for null.
  EXPECT_EQ(first->GetBall(nullptr), nullptr);
}

}  // namespace
}  // namespace tarvex
