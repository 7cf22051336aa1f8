/*
 * Covers a node's life in the tree: creation, start, updates and destruction, search by path,
 * sibling order, and how alpha, transforms, anchors and stretching pass from parent to child.
 * Probes append every lifecycle call to one log, so tests compare the exact order over the frames
 * run with Step. Under an App, a destroyed node stays in the tree until the frame ends; in a tree
 * without one it goes at once.
 */
#include "engine/runtime/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/App.h"

namespace tarvex::engine {
namespace {

// Records its lifecycle calls into a shared log.
class Probe : public Node {
 public:
  Probe(std::string name, std::vector<std::string>* log) : Node(std::move(name)), log_(log) {}
  void OnCreate() override { Note("create"); }
  void OnStart() override { Note("start"); }
  void OnUpdate(float) override {
    Note("update");
    if (spawnOnUpdate) {
      // Cleared before the child is made, so a probe spawns only one.
      spawnOnUpdate = false;
      Create<Probe>(Name() + ".kid", log_);
    }
  }
  void OnLateUpdate(float) override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
  bool spawnOnUpdate = false;

 private:
  void Note(const std::string& what) { log_->push_back(Name() + ":" + what); }
  std::vector<std::string>* log_;
};

class NodeTest : public testing::Test {
 protected:
  std::vector<std::string> log;  // outlives the app, which tears the tree down
  App app;
};

TEST_F(NodeTest, StartRunsOnceBeforeTheFirstUpdate) {
  Probe* p = app.SceneRoot().Create<Probe>("p", &log);
  // OnCreate runs inside Create, before any frame.
  EXPECT_EQ(log, (std::vector<std::string>{"p:create"}));
  app.Step(App::kFrameTime);
  app.Step(App::kFrameTime);
  EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:start", "p:update", "p:late", "p:update",
                                           "p:late"}));
  EXPECT_TRUE(p->Started());
}

TEST_F(NodeTest, InactiveNodesWaitToStartAndNodesMadeDuringUpdateStartNextFrame) {
  Probe* p = app.SceneRoot().Create<Probe>("p", &log);
  p->SetActive(false);
  app.Step(App::kFrameTime);
  // A whole frame went by, yet the inactive node was neither started nor updated.
  EXPECT_EQ(log, (std::vector<std::string>{"p:create"}));
  p->SetActive(true);
  p->spawnOnUpdate = true;
  app.Step(App::kFrameTime);
  app.Step(App::kFrameTime);
  // The child made during the first active frame sits out the rest of it, late update included. In
  // the next frame all starts come before the updates, and all updates before the late updates,
  // with the parent ahead of its child.
  EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:start", "p:update", "p.kid:create",
                                           "p:late", "p.kid:start", "p:update", "p.kid:update",
                                           "p:late", "p.kid:late"}));
}

TEST_F(NodeTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
  Probe* parent = app.SceneRoot().Create<Probe>("parent", &log);
  Probe* child = parent->Create<Probe>("child", &log);
  // The two questions a NodeRef answers differ after Destroy: Alive turns false at once, while Get
  // returns the node until it is really removed.
  NodeRef<Probe> parentRef(parent), childRef(child);
  app.Step(App::kFrameTime);
  log.clear();
  parent->Destroy();
  EXPECT_EQ(parentRef.Get(), parent);  // still there until the frame ends
  EXPECT_FALSE(parentRef.Alive());
  // Destroying the parent marks the child as well, though the child can still be found by its
  // path.
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_EQ(app.SceneRoot().Find("parent/child"), child);
  app.Step(App::kFrameTime);
  // Children are destroyed before their parent, and neither gets an update in the frame that
  // removes them.
  EXPECT_EQ(log, (std::vector<std::string>{"child:destroy", "parent:destroy"}));
  EXPECT_EQ(parentRef.Get(), nullptr);
  EXPECT_EQ(childRef.Get(), nullptr);
  EXPECT_EQ(app.SceneRoot().ChildCount(), 0u);
}

TEST_F(NodeTest, FindWalksANamePath) {
  Node* a = app.SceneRoot().Create<Node>("a");
  Node* b = a->Create<Node>("b");
  Node* c = b->Create<Node>("c");
  a->Create<Node>("b");  // a later namesake is not found first
  EXPECT_EQ(app.SceneRoot().Find("a/b/c"), c);
  EXPECT_EQ(app.SceneRoot().Find("a/b"), b);
  EXPECT_EQ(app.SceneRoot().Find("a/x"), nullptr);
  // An empty path names the node it starts from.
  EXPECT_EQ(a->Find(""), a);
}

TEST_F(NodeTest, SiblingOrderCanBeChanged) {
  Node* root = app.SceneRoot().Create<Node>("root");
  Node* a = root->Create<Node>("a");
  Node* b = root->Create<Node>("b");
  Node* c = root->Create<Node>("c");
  // The order is now b, c, a; moving c to 0 below makes it c, b, a.
  a->SetAsLastSibling();
  EXPECT_EQ(root->Child(0), b);
  EXPECT_EQ(root->Child(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), c);
  EXPECT_EQ(a->SiblingIndex(), 2);
  // An index past the end is taken as the last place, giving b, a, c.
  c->SetSiblingIndex(99);
  EXPECT_EQ(root->Child(2), c);
}

TEST_F(NodeTest, AlphaMultipliesDownTheTree) {
  Node* a = app.SceneRoot().Create<Node>("a");
  Node* b = a->Create<Node>("b");
  Node* c = b->Create<Node>("c");
  a->SetAlpha(0.5f);
  b->SetAlpha(0.5f);
  c->SetAlpha(0.8f);
  // 0.5 × 0.5 × 0.8; a node's own alpha counts along with those of its ancestors.
  EXPECT_FLOAT_EQ(c->WorldAlpha(), 0.2f);
  EXPECT_FLOAT_EQ(b->WorldAlpha(), 0.25f);
}

TEST_F(NodeTest, WorldTransformComposesPositionRotationAndScale) {
  Node* a = app.SceneRoot().Create<Node>("a");
  Node* b = a->Create<Node>("b");
  a->SetLocalPosition({100, 50});
  a->SetLocalRotation(90);
  a->SetLocalScale(2.0f);
  b->SetLocalPosition({10, 0});
  Vec2 w = b->WorldPosition();
  EXPECT_NEAR(w.x, 100, 1e-3f);
  // Scale comes first, then rotation, then position: 10, 0 doubles to 20, 0, turns by 90 degrees
  // to 0, 20, and moves by 100, 50 to 100, 70.
  EXPECT_NEAR(w.y, 70, 1e-3f);
  Vec2 back = b->Parent()->WorldToLocal(w);
  EXPECT_NEAR(back.x, 10, 1e-3f);
  EXPECT_NEAR(back.y, 0, 1e-3f);
  // A world position has to be taken back through the parent's scale and rotation to find the
  // local one.
  b->SetWorldPosition({0, 0});
  EXPECT_NEAR(b->WorldPosition().x, 0, 1e-3f);
  EXPECT_NEAR(b->WorldPosition().y, 0, 1e-3f);
}

TEST_F(NodeTest, ReparentingKeepsTheWorldPlace) {
  Node* a = app.SceneRoot().Create<Node>("a");
  Node* b = app.SceneRoot().Create<Node>("b");
  Node* n = a->Create<Node>("n");
  a->SetLocalPosition({100, 100});
  b->SetLocalPosition({300, 0});
  b->SetLocalRotation(90);
  n->SetLocalPosition({10, 20});
  // 110, 120: the parent is neither turned nor scaled, so the two positions simply add up.
  Vec2 before = n->WorldPosition();
  n->SetParent(b);
  EXPECT_EQ(n->Parent(), b);
  EXPECT_NEAR(n->WorldPosition().x, before.x, 1e-3f);
  EXPECT_NEAR(n->WorldPosition().y, before.y, 1e-3f);
  // `b` is turned by 90, so the node needs a local rotation of -90 to keep facing the same way.
  EXPECT_NEAR(n->WorldRotation(), 0, 1e-3f);
  n->SetParent(n);  // refused: a node cannot hold itself
  EXPECT_EQ(n->Parent(), b);
}

TEST_F(NodeTest, AnchorsAndStretchFollowTheParentsRect) {
  Node* panel = app.SceneRoot().Create<Node>("panel");
  panel->SetSize({400, 200});
  Node* corner = panel->Create<Node>("corner");
  corner->SetAnchor({1, 1}, {-10, -10});
  Node* fill = panel->Create<Node>("fill");
  fill->SetStretch(5, 5, 5, 5);
  // The panel's origin is its centre, so its 1, 1 corner is at 200, 100, and the offset of -10
  // gives 190, 90. At 600 by 300 the corner moves to 300, 150 and the node follows to 290, 140.
  EXPECT_EQ(corner->LocalPosition(), (Vec2{190, 90}));
  // Each side is inset by 5, so 10 is lost in both directions.
  EXPECT_EQ(fill->Size(), (Vec2{390, 190}));
  panel->SetSize({600, 300});
  EXPECT_EQ(corner->LocalPosition(), (Vec2{290, 140}));
  EXPECT_EQ(corner->AnchoredPosition(), (Vec2{-10, -10}));
  EXPECT_EQ(fill->Size(), (Vec2{590, 290}));
  EXPECT_EQ(fill->LocalRect(), (Rect{-295, -145, 590, 290}));
  // The scene layer fills the canvas.
  EXPECT_EQ(app.SceneRoot().Size(), app.CanvasSize());
}

TEST_F(NodeTest, DontDestroyOnLoadMovesToThePersistentLayer) {
  Node* keep = app.SceneRoot().Create<Node>("keep");
  keep->SetLocalPosition({20, 30});
  keep->DontDestroyOnLoad();
  EXPECT_EQ(keep->Parent(), &app.PersistentRoot());
  // Changing layers keeps the node's place in the world.
  EXPECT_EQ(keep->WorldPosition(), (Vec2{20, 30}));
}

TEST(NodeWithoutApp, DestroyTakesEffectAtOnce) {
  std::vector<std::string> log;
  Node root("root");
  NodeRef<Probe> ref(root.Create<Probe>("p", &log));
  // With no app there is no end of frame to wait for, so OnDestroy has already run when this
  // returns.
  ref->Destroy();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(root.ChildCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:destroy"}));
}

}  // namespace
}  // namespace tarvex::engine
