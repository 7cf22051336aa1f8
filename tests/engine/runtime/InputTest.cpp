/*
 * Checks how pointer and key input travels from the app to the nodes. Injected events wait for the
 * next Step, which looks for the topmost target under a press and passes it up to the nearest node
 * that handles it; that node hears the release too, and a click if the release is still on it.
 * Once the pointer has moved far enough, a held press becomes a drag for the nearest node upward
 * that wants drags. The pads write to one shared log, so tests compare the exact order of calls
 * across nodes.
 */
#include "engine/runtime/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/App.h"

namespace tarvex::engine {
namespace {

// A hit target that logs what it hears, with its own name.
class Pad : public Node {
 public:
  Pad(std::string name, std::vector<std::string>* log, bool drags = false)
      : Node(std::move(name)), log_(log), drags_(drags) {
    // Without this flag the pad would take no hits.
    SetRaycastTarget(true);
  }
  void OnPointerDown(const PointerEvent& e) override {
    Note("down");
    lastLocal = e.localPosition;
  }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }
  // False lets the search for a drag handler go on to the parents, which is how a drag begun on
  // `part` reaches `dragger`.
  bool HandlesDrag() const override { return drags_; }
  void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
  void OnDrag(const PointerEvent& e) override {
    Note("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(const PointerEvent&) override { Note("end"); }
  Vec2 lastLocal, lastDelta;

 private:
  // The name goes in front because all pads share one log.
  void Note(const std::string& what) { log_->push_back(Name() + ":" + what); }
  std::vector<std::string>* log_;
  bool drags_;
};

class InputTest : public testing::Test {
 protected:
  // Two overlapping pads: `under` (0..200 square) and `over` (100..300) drawn on top.
  void SetUp() override {
    group = app.SceneRoot().Create<Node>("group");
    // With the pivot in its corner the group's rectangle starts at its origin, so the positions
    // set below can be used directly as pointer positions.
    group->SetPivot({0, 0});
    group->SetSize({1080, 1920});
    under = group->Create<Pad>("under", &log);
    under->SetPivot({0, 0});
    under->SetSize({200, 200});
    over = group->Create<Pad>("over", &log);
    over->SetPivot({0, 0});
    over->SetLocalPosition({100, 100});
    over->SetSize({200, 200});
  }
  // Each helper runs a whole frame after its event, so a Tap takes two frames: one for the press
  // and one for the release.
  void Press(Vec2 p) {
    app.InjectPointerDown(p);
    app.Step(App::kFrameTime);
  }
  void Move(Vec2 p) {
    app.InjectPointerMove(p);
    app.Step(App::kFrameTime);
  }
  void Release(Vec2 p) {
    app.InjectPointerUp(p);
    app.Step(App::kFrameTime);
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

  // Declared before the app so that it is destroyed after it; the pads in the app's tree hold a
  // pointer to it.
  std::vector<std::string> log;
  App app;
  Node* group = nullptr;
  Pad* under = nullptr;
  Pad* over = nullptr;
};

TEST_F(InputTest, TheTopMostNodeGetsDownUpAndClick) {
  Tap({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"over:down", "over:up", "over:click"}));
  // Event positions arrive in the pad's own space: 150 less its place at 100 gives 50.
  EXPECT_EQ(over->lastLocal, (Vec2{50, 50}));
  log.clear();
  Tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
  log.clear();
  // Outside both pads, which end at 200 and 300.
  Tap({500, 500});
  EXPECT_TRUE(log.empty());
}

struct GroupCase {
  const char* name;
  bool interactable;
  bool blocks;
  std::vector<std::string> expected;
};

class GroupHitTest : public InputTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(GroupHitTest, GroupFlagsDecideWhoHearsAPress) {
  // `over` sits in a group of its own; tap where it covers `under`.
  Node* wrap = group->Create<Node>("wrap");
  wrap->SetPivot({0, 0});
  wrap->SetSize({1080, 1920});
  // The new parent has the same origin as the old one, so `over` still covers 100..300. As `wrap`
  // was created after `under`, it also stays on top.
  over->SetParent(wrap);
  wrap->SetInteractable(GetParam().interactable);
  wrap->SetBlocksRaycasts(GetParam().blocks);
  Tap({150, 150});
  EXPECT_EQ(log, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, GroupHitTest,
    testing::Values(GroupCase{"normal", true, true, {"over:down", "over:up", "over:click"}},
                    // Not interactable: swallowed, nothing below hears it.
                    GroupCase{"not interactable", false, true, {}},
                    // Not blocking: the press goes through to what lies below.
                    GroupCase{
                        "not blocking", true, false, {"under:down", "under:up", "under:click"}},
                    GroupCase{"neither", false, false, {"under:down", "under:up", "under:click"}}));

TEST_F(InputTest, InactiveNodesAndNonTargetsTakeNoHits) {
  over->SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
  log.clear();
  over->SetActive(true);
  over->SetRaycastTarget(false);
  Tap({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
  log.clear();
  over->SetRaycastTarget(true);
  // A zero scale has no inverse to carry the pointer into the node's space. Even a point well away
  // from the node, such as 10, 10, must not come out as a hit.
  over->SetLocalScale(0.0f);  // a dialog before its show animation
  Tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
}

TEST_F(InputTest, PressesOnAPartBubbleToTheNodeThatHandlesThem) {
  Pad* button = group->Create<Pad>("button", &log);
  button->SetPivot({0, 0});
  button->SetLocalPosition({500, 500});
  Node* label = button->Create<Node>("label");
  label->SetRaycastTarget(true);
  label->SetSize({40, 40});
  label->SetLocalPosition({50, 50});
  // This is the label's own position. The label is a plain Node with no handlers, so the press
  // goes up to its parent.
  Tap({550, 550});
  EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click"}));
}

TEST_F(InputTest, ReleasingElsewhereIsNoClick) {
  Press({50, 50});
  // The pressed pad still hears the release, wherever it happens, but gets no click.
  Release({600, 600});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up"}));
}

TEST_F(InputTest, APressPastTheThresholdBecomesADragOnTheNearestHandler) {
  auto dragger = group->Create<Pad>("dragger", &log, /*drags=*/true);
  dragger->SetPivot({0, 0});
  dragger->SetLocalPosition({500, 500});
  Node* part = dragger->Create<Pad>("part", &log);
  part->SetPivot({0, 0});
  part->SetSize({50, 50});
  Press({510, 510});
  Move({515, 510});  // within the threshold
  EXPECT_EQ(log, (std::vector<std::string>{"part:down"}));
  // Now 20 units from the press, after 5 in the move before: past the threshold. The same move
  // brings both the begin and the first drag event.
  Move({530, 510});
  Move({540, 520});
  Release({540, 520});
  // `part` took the press, so it still gets the release, before the end of the drag. It gets no
  // click, because the press had turned into a drag.
  EXPECT_EQ(log, (std::vector<std::string>{"part:down", "dragger:begin", "dragger:drag",
                                           "dragger:drag", "part:up", "dragger:end"}));
  // The delta counts from the previous move, 530, 510 to 540, 520, and not from the press.
  EXPECT_EQ(dragger->lastDelta, (Vec2{10, 10}));
}

TEST_F(InputTest, DragEventsStayWithTheDraggedNodeUntilRelease) {
  auto dragger = group->Create<Pad>("dragger", &log, /*drags=*/true);
  dragger->SetPivot({0, 0});
  dragger->SetLocalPosition({500, 500});
  Press({550, 550});
  // A single long move is enough to start the drag. From here on the pad beneath the pointer hears
  // nothing, not even the release.
  Move({50, 50});  // now over `under`
  Move({40, 40});
  Release({40, 40});
  EXPECT_EQ(log, (std::vector<std::string>{"dragger:down", "dragger:begin", "dragger:drag",
                                           "dragger:drag", "dragger:up", "dragger:end"}));
}

TEST_F(InputTest, ASecondPressWhileOneIsHeldIsIgnored) {
  Press({50, 50});
  // This lands on `over`, which hears nothing of it. The release at 50, 50 ends the first press as
  // a click, and the last release then has no press to end.
  Press({250, 250});
  Release({50, 50});
  Release({250, 250});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
}

TEST_F(InputTest, ANodeDestroyedMidPressHearsNothingMore) {
  Press({50, 50});
  under->Destroy();
  // The destruction is carried out in this frame, so the release that follows finds its target
  // gone.
  app.Step(App::kFrameTime);
  Release({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"under:down"}));
}

TEST_F(InputTest, BackAndKeysArriveAsEvents) {
  int backs = 0;
  std::vector<int> keys;
  auto s1 = app.onBackKey.Subscribe([&] { ++backs; });
  auto s2 = app.onKey.Subscribe([&](const KeyEvent& k) { keys.push_back(k.key); });
  app.InjectBack();
  app.InjectKey('z', 2);
  EXPECT_EQ(backs, 0);  // handled with the next frame's input
  app.Step(App::kFrameTime);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(keys, (std::vector<int>{'z'}));
}

}  // namespace
}  // namespace tarvex::engine
