// Tiles: drag and tap input on a logic-only app, turns, the curve and headings through a tile,
// stars on tiles, and the kind table against the shipped pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "core/Tile.h"
#include "engine/runtime/App.h"

namespace tarvex {
namespace {

using engine::Vec2;
using P = Tile::Path;
using T = Tile::Type;

constexpr float kWidth = 100;

// Stands in for the board: a 4x4 grid that refuses occupied cells and re-keys moved tiles.
class FakeOwner : public Tile::Owner {
 public:
  // Works on the cell next to the tile in the asked direction: from {1, 0} a step of {0, -1} gives
  // y = -1 and is refused. The tile's type is not looked at, so a refusal for a fixed or start
  // tile must come from the tile itself.
  bool CanMove(Tile& tile, CellPos direction) override {
    CellPos target = tile.position() + direction;
    if (target.x < 0 || target.y < 0 || target.x >= 4 || target.y >= 4) return false;
    return !blocked.count({target.x, target.y});
  }
  bool CanRotate(Tile&) override { return allowRotate; }
  // Only records the direction. The paths are not touched here, so a test that sees them change
  // after a tap sees the tile's own work.
  void RotateTile(Tile&, bool clockwise) override { turns.push_back(clockwise); }

  // Plays the board's part after a move: it logs the event and, when a cell comes with it, gives
  // the tile its new position. An event without a cell stands for a turn and leaves the position
  // alone. The subscription is kept in subs so that it lives as long as the owner.
  void Watch(Tile& tile) {
    subs.push_back(tile.onTileMoveComplete.Subscribe([this](Tile& t, std::optional<CellPos> to) {
      moves.push_back(to);
      if (to) t.SetPosition(*to);
    }));
  }

  // Occupied cells as x, y pairs; the third cell coordinate plays no part.
  std::set<std::pair<float, float>> blocked;
  bool allowRotate = true;
  std::vector<bool> turns;
  std::vector<std::optional<CellPos>> moves;
  std::vector<engine::Subscription> subs;
};

TileP MakeTileP(T type, std::vector<P> paths, bool canRotate = false) {
  TileP p;
  p.type = type;
  p.paths = std::move(paths);
  p.canRotate = canRotate;
  return p;
}

class TileInput : public ::testing::Test {
 protected:
  // Hooks the owner up before the first frame, so no move of the tile can go unrecorded, and runs
  // one frame so that the tile has been through an update before it gets input.
  Tile* MakeTile(TileP p, CellPos cell, bool quick) {
    Tile* tile = board->Create<Tile>(p, cell, kWidth, &owner);
    tile->setIsQuickMove(quick);
    owner.Watch(*tile);
    app.Step(app.kFrameTime);
    return tile;
  }
  static engine::PointerEvent At(Vec2 p) {
    engine::PointerEvent e;
    e.position = p;
    return e;
  }
  // Pointer positions are in board units: the board sits at the canvas origin unscaled.
  void Begin(Tile& t, Vec2 p) { t.OnBeginDrag(At(p)); }
  void DragTo(Tile& t, Vec2 p) { t.OnDrag(At(p)); }
  void End(Tile& t, Vec2 p) { t.OnEndDrag(At(p)); }
  // Half a second is enough for the slides and turns in these tests to finish, so the tile is at
  // rest afterwards.
  void Settle() { app.RunFor(0.5f); }
  // The two names differ only in case: LocalPosition() is where the node is at this moment,
  // localPosition() is the resting place of the cell it belongs to. During a drag they drift
  // apart; at rest the distance is 0.
  float OffsetFromCell(const Tile& t) {
    return engine::Distance(t.LocalPosition(), t.localPosition());
  }

  engine::App app;
  // Created from the app's scene root, so it must stay declared after app.
  engine::Node* board = app.SceneRoot().Create<engine::Node>("Board");
  FakeOwner owner;
};

struct QuickCase {
  const char* name;
  float dragWidths;  // along +x, in steps of 0.1 width
  int expectedMoves;
  float expectedCellX;
};

TEST_F(TileInput, QuickMoveReleaseDecidesBySixTenthsAndFourTenths) {
  const QuickCase cases[] = {
      {"six tenths slides", 0.6f, 1, 1},
      {"four tenths snaps back", 0.4f, 0, 0},
      {"exactly a half slides", 0.5f, 1, 1},
  };
  for (const QuickCase& c : cases) {
    SCOPED_TRACE(c.name);
    owner.moves.clear();
    Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Right}), {0, 0, 0}, true);
    Vec2 start = tile->localPosition();
    Begin(*tile, start);
    // Adding 0.5 rounds to the nearest whole step, so a product that lands just under a whole
    // number does not lose one: 0.6 gives 6 steps, 0.4 gives 4.
    for (int k = 1; k <= static_cast<int>(c.dragWidths * 10 + 0.5f); ++k) {
      DragTo(*tile, start + Vec2{k * 0.1f * kWidth, 0});
    }
    app.RunFor(1.0f);  // a slow release, no flick
    End(*tile, start + Vec2{c.dragWidths * kWidth, 0});
    Settle();
    EXPECT_EQ(owner.moves.size(), static_cast<size_t>(c.expectedMoves));
    EXPECT_FLOAT_EQ(tile->position().x, c.expectedCellX);
    EXPECT_NEAR(OffsetFromCell(*tile), 0, 1e-3);
    // The next case puts its tile into the same cell, so the old one is destroyed and given a
    // frame to go first.
    tile->Destroy();
    app.Step(app.kFrameTime);
  }
}

TEST_F(TileInput, QuickMoveLongDragRecordsOneMovePerCell) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Right}), {0, 1, 0}, true);
  Vec2 start = tile->localPosition();
  Begin(*tile, start);
  // The drag covers 2.3 widths from cell x = 0 in small steps. Cells 1 and 2 are each reported as
  // they are reached, while the pointer is still down, and 0.3 of a width is left over.
  for (int k = 1; k <= 23; ++k) DragTo(*tile, start + Vec2{k * 0.1f * kWidth, 0});
  ASSERT_EQ(owner.moves.size(), 2u);
  EXPECT_EQ(*owner.moves[0], (CellPos{1, 1, 0}));
  EXPECT_EQ(*owner.moves[1], (CellPos{2, 1, 0}));
  // Still held: 0.3 widths past the second cell until the release decides.
  EXPECT_TRUE(tile->dragging());
  // Watch has already given the tile its new cell, so localPosition() is now that of cell 2 and
  // the offset is 230 - 200 = 30 units.
  EXPECT_NEAR(tile->LocalPosition().x - tile->localPosition().x, 0.3f * kWidth, 1e-2);
  app.RunFor(1.0f);
  // The remaining 0.3 is under a half and a second has passed without movement, so the release
  // adds no third move and the tile falls back to cell 2.
  End(*tile, start + Vec2{2.3f * kWidth, 0});
  Settle();
  EXPECT_EQ(owner.moves.size(), 2u);
  EXPECT_EQ(tile->position(), (CellPos{2, 1, 0}));
}

TEST_F(TileInput, ARealDragThroughTheAppSlidesTheTile) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Right}), {1, 1, 0}, true);
  // Injected pointers go through the app's own hit testing and dragging instead of straight into
  // the tile's handlers, so the press has to land on the tile in world space.
  Vec2 press = tile->WorldPosition();
  app.InjectPointerDown(press);
  app.Step(app.kFrameTime);
  // Eight moves of 10 units end 0.8 of a width away, past the half that makes a release slide, so
  // the outcome does not hang on the speed.
  for (int k = 1; k <= 8; ++k) {
    app.InjectPointerMove(press + Vec2{0, k * 10.0f});
    app.Step(0.1f);
  }
  // No step of its own follows the release: the frames run by Settle deliver it and then play out
  // the slide.
  app.InjectPointerUp(press + Vec2{0, 80});
  Settle();
  ASSERT_EQ(owner.moves.size(), 1u);
  EXPECT_EQ(*owner.moves[0], (CellPos{1, 2, 0}));
  EXPECT_EQ(tile->LocalPosition(), tile->GetLocalPosition({1, 2, 0}));
}

TEST_F(TileInput, WithoutQuickMoveTheSlideCommitsAtOneFifth) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Up, P::Down}), {1, 1, 0}, false);
  Vec2 start = tile->localPosition();
  Begin(*tile, start);
  // The pair of drags closes in on the limit: 19 units still follow the pointer, 20 units, exactly
  // a fifth, already commit.
  DragTo(*tile, start + Vec2{0, 0.19f * kWidth});
  EXPECT_TRUE(tile->dragging());
  EXPECT_TRUE(owner.moves.empty());
  DragTo(*tile, start + Vec2{0, 0.2f * kWidth});
  // The tile ends the drag by itself, with no OnEndDrag, and an animation carries it the rest of
  // the way. The recorded move is therefore checked after Settle.
  EXPECT_FALSE(tile->dragging());
  EXPECT_TRUE(tile->IsAnimActive());
  Settle();
  ASSERT_EQ(owner.moves.size(), 1u);
  EXPECT_EQ(*owner.moves[0], (CellPos{1, 2, 0}));
  EXPECT_EQ(tile->LocalPosition(), tile->GetLocalPosition({1, 2, 0}));
}

TEST_F(TileInput, FlickSpeedDecidesAShortRelease) {
  struct Case {
    const char* name;
    float seconds;
    int expectedMoves;
  };
  // Both cases move only 10 units, far short of half a width, so speed alone decides: 10 units in
  // 0.05 seconds is 200 per second, 10 units in a second is 10 per second.
  const Case cases[] = {{"200 units per second slides", 0.05f, 1},
                        {"a slow release snaps back", 1.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.moves.clear();
    Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Right}), {2, 2, 0}, true);
    Vec2 start = tile->localPosition();
    Begin(*tile, start);
    DragTo(*tile, start + Vec2{-0.1f * kWidth, 0});
    // One step of the full length sets the time between the drag and the release, which is what
    // the speed is taken from.
    app.Step(c.seconds);
    End(*tile, start + Vec2{-0.1f * kWidth, 0});
    Settle();
    EXPECT_EQ(owner.moves.size(), static_cast<size_t>(c.expectedMoves));
    tile->Destroy();
    app.Step(app.kFrameTime);
  }
}

TEST_F(TileInput, DragAxisTiesGoVertical) {
  struct Case {
    Vec2 by;
    CellPos direction;
  };
  // Horizontal wins only when it is strictly longer: 30 against 30 goes vertical with the sign of
  // y, 31 against 30 goes sideways with the sign of x.
  const Case cases[] = {{{30, 30}, {0, 1, 0}},
                        {{-30, -30}, {0, -1, 0}},
                        {{-30, 30}, {0, 1, 0}},
                        {{31, 30}, {1, 0, 0}},
                        {{-31, 30}, {-1, 0, 0}}};
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Right}), {1, 1, 0}, true);
  for (const Case& c : cases) {
    Vec2 start = tile->localPosition();
    Begin(*tile, start);
    DragTo(*tile, start + c.by);
    EXPECT_EQ(tile->moveDirect(), c.direction) << c.by.x << "," << c.by.y;
    // The drags stay below a third of a width and are let go a second later at their starting
    // point, so the tile is neither far nor fast enough to slide on, and one tile serves all the
    // cases.
    app.RunFor(1.0f);
    End(*tile, start);
    Settle();
  }
}

TEST_F(TileInput, RefusedSlidesLeaveTheTileOnItsCell) {
  struct Case {
    const char* name;
    T type;
    std::vector<P> sides;
    Vec2 by;
  };
  owner.blocked = {{2, 0}};
  // Each drag is 60 units, enough to slide a free tile, so only a refusal can hold it. The first
  // two are refused by the owner. The last two head for the free cell {1, 1}, which the owner
  // would allow, so there the tile's type decides.
  const Case cases[] = {{"into an occupied cell", T::Normal, {P::Left, P::Right}, {60, 0}},
                        {"off the board", T::Normal, {P::Left, P::Right}, {0, -60}},
                        {"a fixed tile", T::Fixed, {P::Up, P::Down}, {0, 60}},
                        {"the start tile", T::Start, {P::Up}, {0, 60}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.moves.clear();
    Tile* tile = MakeTile(MakeTileP(c.type, c.sides), {1, 0, 0}, true);
    Vec2 start = tile->localPosition();
    Begin(*tile, start);
    DragTo(*tile, start + c.by);
    // Checked while the drag is still on: a refused tile does not even follow the pointer, it is
    // not merely put back at the release.
    EXPECT_EQ(tile->LocalPosition(), start);
    End(*tile, start + c.by);
    Settle();
    EXPECT_TRUE(owner.moves.empty());
    EXPECT_EQ(tile->position(), (CellPos{1, 0, 0}));
    tile->Destroy();
    app.Step(app.kFrameTime);
  }
}

TEST_F(TileInput, TapTurnsOnlyTurnableNormalTilesAtRest) {
  struct Case {
    const char* name;
    T type;
    bool canRotate;
    bool ownerAllows;
    bool busy;  // another animation of the tile is running
    bool turns;
  };
  // The first row meets every condition, and each later row breaks exactly one of them, so a
  // failing row names the condition that is no longer honoured.
  const Case cases[] = {
      {"turnable normal tile", T::Normal, true, true, false, true},
      {"fixed tile", T::Fixed, true, true, false, false},
      {"tile without canRotate", T::Normal, false, true, false, false},
      {"owner refuses", T::Normal, true, false, false, false},
      {"while sliding", T::Normal, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.moves.clear();
    owner.turns.clear();
    owner.allowRotate = c.ownerAllows;
    Tile* tile = MakeTile(MakeTileP(c.type, {P::Left, P::Up}, c.canRotate), {0, 0, 0}, true);
    // A move to the cell the tile is already in changes nothing on the board but keeps an
    // animation running while the tap arrives. It must not report a move either, as this case
    // expects the log to stay empty.
    if (c.busy) tile->Move({0, 0, 0}, false);
    tile->OnPointerDown(At(tile->localPosition()));
    tile->OnPointerUp(At(tile->localPosition()));
    Settle();
    if (c.turns) {
      EXPECT_EQ(owner.turns, std::vector<bool>{true});
      ASSERT_EQ(owner.moves.size(), 1u);
      // A turn is reported through the same event as a slide, but without a cell, and that is how
      // a listener tells the two apart.
      EXPECT_FALSE(owner.moves[0].has_value());
      EXPECT_EQ(tile->Paths(), (std::vector<P>{P::Up, P::Right}));
    } else {
      EXPECT_TRUE(owner.turns.empty());
      EXPECT_TRUE(owner.moves.empty());
      EXPECT_EQ(tile->Paths(), (std::vector<P>{P::Left, P::Up}));
    }
    tile->Destroy();
    app.Step(app.kFrameTime);
  }
}

TEST_F(TileInput, APressThatBecomesADragNeverTurns) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Up}, true), {0, 0, 0}, true);
  Vec2 start = tile->localPosition();
  tile->OnPointerDown(At(start));
  Begin(*tile, start);
  // Starting a drag drops the pending press, so the pointer-up below finds nothing to turn. The
  // tile is turnable and the owner agrees, so a press that survived would show up in owner.turns.
  EXPECT_FALSE(tile->pointDown());
  tile->OnPointerUp(At(start));
  app.RunFor(1.0f);
  End(*tile, start);
  Settle();
  EXPECT_TRUE(owner.turns.empty());
}

TEST_F(TileInput, TurnAnimationsCarryTheBallFrameAndEndUpright) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Up}, true), {0, 0, 0}, true);
  tile->Rotate(true, true);
  EXPECT_TRUE(tile->IsAnimActive());
  // Clockwise is negative, so one quarter turn to the right aims at -90.
  EXPECT_FLOAT_EQ(tile->targetAngle(), -90);
  EXPECT_TRUE(tile->imageRotate()->ActiveSelf());
  Settle();
  EXPECT_FALSE(tile->IsAnimActive());
  // Once the turn is over the picture is swapped for that of the new shape, and its rotation goes
  // back to 0; keeping the angle as well would show the turn twice.
  EXPECT_FLOAT_EQ(tile->image()->LocalRotation(), 0);
  EXPECT_FLOAT_EQ(tile->targetAngle(), 0);
  EXPECT_FALSE(tile->imageRotate()->ActiveSelf());
  // Unlike the picture, this node keeps the turn it has gone through until ResetLocateRT is
  // called.
  EXPECT_NEAR(tile->locateRT()->LocalRotation(), -90, 1e-3);
  EXPECT_EQ(tile->GetImageSprite(), "Art/Tiles/normal_up_right.svg");
  tile->ResetLocateRT();
  EXPECT_FLOAT_EQ(tile->locateRT()->LocalRotation(), 0);
}

TEST_F(TileInput, TurningIntoAnotherShapeTakesTheFewestClockwiseQuarters) {
  struct Case {
    std::vector<P> target;
    float angle;
  };
  // Starting from left and up, one clockwise quarter gives -90 and two give 180. Three make -270,
  // which reads as 90. With no turn to bridge the shapes the angle stays 0, yet the tile still
  // takes the target's paths and the callback still runs.
  const Case cases[] = {{{P::Up, P::Right}, -90},
                        {{P::Right, P::Down}, 180},
                        {{P::Down, P::Left}, 90},
                        {{P::Left, P::Up}, 0},
                        {{P::Up, P::Down}, 0}};  // no quarter turn fits
  for (const Case& c : cases) {
    Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Up}), {0, 0, 0}, true);
    bool done = false;
    tile->Rotate(0.25f, MakeTileP(T::Normal, c.target), [&] { done = true; });
    Settle();
    EXPECT_TRUE(done);
    EXPECT_NEAR(tile->locateRT()->LocalRotation(), c.angle, 1e-3);
    EXPECT_EQ(tile->Paths(), c.target);
    tile->Destroy();
    app.Step(app.kFrameTime);
  }
}

TEST_F(TileInput, ALinkedStarStaysOnItsSlidingTile) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Left, P::Up}), {0, 0, 0}, false);
  engine::Node* layer = board->Create<engine::Node>("Stars");
  engine::Node* star = board->Create<engine::Node>("Star");
  tile->LinkStar(star);
  // The star sits in the corner the track bends around, 0.15 of a width towards each open side:
  // left and up give (-15, 15).
  EXPECT_NEAR(star->LocalPosition().x, -15, 1e-3);
  EXPECT_NEAR(star->LocalPosition().y, 15, 1e-3);
  // The layer hangs on the board, not on the tile, so from here the star can follow the slide only
  // through its link and not as a child.
  star->SetParent(layer, true);
  owner.moves.clear();
  Vec2 start = tile->localPosition();
  Begin(*tile, start);
  DragTo(*tile, start + Vec2{25, 0});
  Settle();
  ASSERT_EQ(owner.moves.size(), 1u);
  EXPECT_NEAR(star->WorldPosition().x, tile->WorldPosition().x - 15, 1e-3);
  EXPECT_NEAR(star->WorldPosition().y, tile->WorldPosition().y + 15, 1e-3);
  EXPECT_EQ(tile->UnlinkStar(), star);
  EXPECT_EQ(tile->star(), nullptr);
}

TEST_F(TileInput, DestroyingATileDestroysItsLinkedStar) {
  Tile* tile = MakeTile(MakeTileP(T::Normal, {P::Up, P::Down}), {0, 0, 0}, false);
  engine::Node* star = board->Create<engine::Node>("Star");
  tile->LinkStar(star);
  // Taken out from under the tile, the star can no longer go down as one of its children; only the
  // link can destroy it.
  star->SetParent(board, true);
  // The reference turns false once its node is gone, where the raw star pointer would be left
  // dangling.
  engine::NodeRef<engine::Node> ref(star);
  tile->Destroy();
  app.Step(app.kFrameTime);
  EXPECT_FALSE(ref);
}

// ---------------------------------------------------------------------------------------------
// Static geometry

TEST(TileGeometry, QuarterTurnsOfSides) {
  struct Case {
    std::vector<P> sides;
    bool clockwise;
    std::vector<P> expected;
  };
  // The returned list has a fixed order and does not keep the slots: up and down turn clockwise
  // into right and left, but come back as left, right.
  const Case cases[] = {{{P::Left, P::Up}, true, {P::Up, P::Right}},
                        {{P::Up, P::Down}, true, {P::Left, P::Right}},
                        {{P::Right, P::Left}, true, {P::Up, P::Down}},
                        {{P::Up, P::Right}, false, {P::Up, P::Left}},
                        {{P::Down}, false, {P::Right}}};
  for (const Case& c : cases) {
    // A copy, because the call turns the array it is given and the cases are const.
    std::vector<P> sides = c.sides;
    EXPECT_EQ(Tile::GetRotatePaths(sides, c.clockwise), c.expected);
  }
  for (P side : {P::Up, P::Down, P::Left, P::Right}) {
    EXPECT_EQ(Tile::GetRotatePath(Tile::GetRotatePath(side, true), false), side);
  }
  // The turn is done in place on the array handed in.
  std::vector<P> sides = {P::Up, P::Left};
  Tile::GetRotatePaths(sides, true);
  // The array itself keeps its slots, unlike the returned list: up becomes right in the first
  // place, left becomes up in the second.
  EXPECT_EQ(sides, (std::vector<P>{P::Right, P::Up}));
}

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << "x";
  EXPECT_NEAR(a.y, b.y, 1e-4) << "y";
}

TEST(TileGeometry, CurvesThroughBendsStraightsStartsAndGoals) {
  const float w = 200;
  struct Case {
    const char* name;
    std::optional<P> in, out;
    Vec2 entry;
    // The end point comes first, then the two control points. In a bend these lie 44 units from
    // the centre, first towards the entry, then towards the exit. Without a bend they are just the
    // end and the entry, which makes a straight line.
    std::array<Vec2, 3> curve;
  };
  const Case cases[] = {
      {"bend left to top", P::Left, P::Up, {-100, 0}, {{{0, 100}, {-44, 0}, {0, 44}}}},
      {"bend bottom to right", P::Down, P::Right, {0, -100}, {{{100, 0}, {0, -44}, {44, 0}}}},
      {"straight left to right", P::Left, P::Right, {-100, 0}, {{{100, 0}, {100, 0}, {-100, 0}}}},
      {"start leaving up", std::nullopt, P::Up, {0, -15}, {{{0, 100}, {0, 100}, {0, -15}}}},
      {"goal entered from the left",
       P::Left,
       std::nullopt,
       {-100, 0},
       {{{15, 0}, {15, 0}, {-100, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Tile::GetPathPosition(c.in, w, c.out), c.entry);
    auto curve = Tile::CalculateBezierPath(c.in, c.out, w);
    for (int i = 0; i < 3; ++i) ExpectNear(curve[i], c.curve[i]);
  }
  // With neither side given the position is the centre of the tile.
  ExpectNear(Tile::GetPathPosition(std::nullopt, w, std::nullopt), {0, 0});
}

TEST(TileGeometry, HeadingsInAndOut) {
  struct Case {
    std::optional<P> in, out;
    float inAngle, outAngle;
  };
  // Angles are directions of travel: 0 is up, -90 right, 90 left and 180 down. Coming in through
  // the right side means moving left, so right to up is 90 in and 0 out. Where one side is
  // missing, both angles take the heading of the other.
  const Case cases[] = {{P::Up, P::Down, 180, 180},         {P::Left, P::Right, -90, -90},
                        {P::Right, P::Up, 90, 0},           {P::Down, P::Left, 0, 90},
                        {std::nullopt, P::Right, -90, -90}, {P::Up, std::nullopt, 180, 180},
                        {std::nullopt, P::Down, 180, 180},  {P::Right, std::nullopt, 90, 90}};
  for (const Case& c : cases) {
    // 1234 is no heading in the table, so an output that was never written fails the check.
    float in = 1234, out = 1234;
    Tile::CalculateTargetAngle(c.in, c.out, in, out);
    EXPECT_FLOAT_EQ(in, c.inAngle);
    EXPECT_FLOAT_EQ(out, c.outAngle);
  }
}

TEST(TileGeometry, StarsSitInTheMiddleOfABend) {
  engine::App app;
  Tile bend(MakeTileP(T::Normal, {P::Right, P::Down}), {0, 0, 0}, 100, nullptr);
  ExpectNear(bend.CalcStarPosition(), {15, -15});
  Tile straight(MakeTileP(T::Normal, {P::Down, P::Up}), {0, 0, 0}, 100, nullptr);
  ExpectNear(straight.CalcStarPosition(), {0, 0});
  Tile start(MakeTileP(T::Start, {P::Left}), {0, 0, 0}, 100, nullptr);
  ExpectNear(start.CalcStarPosition(), {0, 0});
  // The result depends on the cell asked for, not on the tile's own: (2 + 0.5) * 100 = 250 and (3
  // + 0.5) * 100 = 350.
  ExpectNear(bend.GetLocalPosition({2, 3, 0}), {250, 350});
}

// ---------------------------------------------------------------------------------------------
// The kind table and its pictures

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty string and no error, so callers notice it when
  // their search finds nothing.
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TileArt, EveryKindTheLevelsUseHasAPictureOnDisk) {
  const std::vector<std::vector<P>> twoSided = {{P::Up, P::Down},
                                                {P::Left, P::Right},
                                                {P::Left, P::Up},
                                                {P::Up, P::Right},
                                                {P::Right, P::Down},
                                                {P::Down, P::Left},
                                                {}};
  std::set<std::string> pictures;
  for (T type : {T::Normal, T::Fixed}) {
    for (auto sides : twoSided) {
      pictures.insert(Tile::SpriteFor(type, sides));
      std::reverse(sides.begin(), sides.end());  // order of sides does not matter
      pictures.insert(Tile::SpriteFor(type, sides));
    }
  }
  for (T type : {T::Start, T::Goal}) {
    for (P side : {P::Up, P::Down, P::Left, P::Right})
      pictures.insert(Tile::SpriteFor(type, {side}));
  }
  // Seven shapes for two kinds plus four sides for two kinds make 22. The set swallows repeats, so
  // a reversed pair with a picture of its own would raise the count.
  EXPECT_EQ(pictures.size(), 7u * 2 + 8);
  // An empty name has to be ruled out here, because joined to the content folder it gives the
  // folder itself and would pass the exists check below.
  EXPECT_EQ(pictures.count(""), 0u);
  for (const std::string& picture : pictures) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TARVEX_CONTENT_DIR) / picture))
        << picture;
  }
  EXPECT_EQ(Tile::SpriteFor(T::Normal, {P::Up, P::Down, P::Left}), "");
}

// The opening <svg ...> tag of a picture.
std::string RootTag(const std::string& svg) {
  std::size_t at = svg.find("<svg");
  if (at == std::string::npos) return {};
  return svg.substr(at, svg.find('>', at) - at);
}

// The numbers of a path's outline, its commands dropped.
std::vector<float> PathNumbers(const std::string& d) {
  std::string spaced = d;
  for (char& ch : spaced) {
    // The cast matters: isalpha is undefined for a negative char. As an example, "M97.5,0
    // L97.5,195" becomes the four numbers 97.5, 0, 97.5, 195.
    if (std::isalpha(static_cast<unsigned char>(ch)) || ch == ',') ch = ' ';
  }
  std::istringstream in(spaced);
  std::vector<float> numbers;
  for (float v; in >> v;) numbers.push_back(v);
  return numbers;
}

TEST(TileArt, PicturesDeclareTheirSizeAndViewBox) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(TARVEX_CONTENT_DIR) / "Art")) {
    if (entry.path().extension() != ".svg") continue;
    ++count;
    std::string root = RootTag(ReadFile(entry.path()));
    // The leading space keeps an attribute such as stroke-width from passing as width.
    for (const char* attribute : {" width=\"", " height=\"", " viewBox=\""}) {
      EXPECT_NE(root.find(attribute), std::string::npos) << entry.path() << attribute;
    }
  }
  // Guards the loop above, which would pass without checking anything if it found no pictures.
  EXPECT_GT(count, 40);
}

// Tracks join across the seam only if every side carries the same track at its midpoint.
TEST(TileArt, TrackPiecesMeetEveryEdgeAtItsMidpointWithOneWidth) {
  for (const char* kind : {"normal", "fixed"}) {
    for (const char* piece :
         {"up_down", "left_right", "left_up", "up_right", "right_down", "down_left"}) {
      std::string name = std::string("Art/Tiles/") + kind + "_" + piece + ".svg";
      std::string svg = ReadFile(std::filesystem::path(TARVEX_CONTENT_DIR) / name);
      EXPECT_NE(svg.find("stroke-width=\"40\""), std::string::npos) << name;
      int grooves = 0;
      // The outer groove of each track: where it starts and where it ends.
      for (std::size_t at = svg.find("<path d=\""); at != std::string::npos;
           at = svg.find("<path d=\"", at + 1)) {
        std::string tag = svg.substr(at, svg.find('>', at) - at);
        if (tag.find("stroke-width=\"58\"") == std::string::npos) continue;
        ++grooves;
        // The tag starts with the d attribute, so its first quote opens the outline and the next
        // one closes it.
        std::size_t from = tag.find('"') + 1;
        std::vector<float> n = PathNumbers(tag.substr(from, tag.find('"', from) - from));
        ASSERT_GE(n.size(), 4u) << name;
        // The first two numbers are taken as the start and the last two as the end. An outline
        // must therefore close on a full x, y pair; one ending in a lone V or H value would be
        // misread. The size check above also keeps n.size() - 2 from wrapping.
        for (std::size_t end : {std::size_t{0}, n.size() - 2}) {
          float x = n[end], y = n[end + 1];
          // The pictures span 0 to 195, so 97.5 is the middle of a side; one coordinate must be
          // there and the other on an edge.
          bool onEdgeMidpoint =
              (x == 97.5f && (y == 0 || y == 195)) || (y == 97.5f && (x == 0 || x == 195));
          EXPECT_TRUE(onEdgeMidpoint) << name << " has a track end at " << x << "," << y;
        }
      }
      // Also catches a picture with no groove at all, for which the end checks would never have
      // run.
      EXPECT_EQ(grooves, 1) << name;
    }
  }
}

}  // namespace
}  // namespace tarvex
