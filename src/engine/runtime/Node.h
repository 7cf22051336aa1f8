#pragma once
// The scene tree. Game objects derive from Node; a parent owns its children, and sibling order is
// draw order (later siblings draw on top and take pointer hits first). Any node also acts as a
// canvas group: its alpha multiplies down the tree and it can make its subtree unclickable or
// let hits through.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/PointerEvent.h"

namespace tarvex::engine {

class Graphics;
class Node;

// A weak link to a node: reads null once the node is gone, so tweens, timers and callbacks never
// touch a dead node.
template <typename T>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(T* node);  // NOLINT(google-explicit-constructor): links read like pointers

  T* Get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // False as soon as Destroy() is called, although the node itself lasts to the end of the frame.
  bool Alive() const;
  void Reset() { token_.reset(); }

 private:
  std::shared_ptr<Node*> token_;
};

class Node {
 public:
  explicit Node(std::string name = "Node");
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // ---- tree ----
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const { return children_[index].get(); }
  // Takes ownership and appends as the last (top-most) child. Runs OnCreate on nodes that have
  // not had it yet.
  Node* AddChild(std::unique_ptr<Node> child);
  template <typename T, typename... Args>
  T* Create(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddChild(std::move(owned));
    return raw;
  }
  // Moves this node under `parent` (appended last). With worldPositionStays the node keeps its
  // place, turn and size on the canvas.
  void SetParent(Node* parent, bool worldPositionStays = true);
  // Takes this node out of its parent and hands it to the caller.
  std::unique_ptr<Node> Detach();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // "a/b/c": the first child named a, its first child named b, ... Null when missing.
  Node* Find(std::string_view path) const;
  bool IsAncestorOf(const Node* other) const;  // also true for other == this

  // ---- activity and lifetime ----
  bool ActiveSelf() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  bool ActiveInHierarchy() const;
  // Deferred to the end of the frame; destroys the children too. Without a live App the node
  // goes at once.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  // Keeps this node (moved to the app's persistent layer) when a new scene loads.
  void DontDestroyOnLoad();

  // ---- layout ----
  Vec2 LocalPosition() const { return position_; }
  void SetLocalPosition(Vec2 position);
  float LocalRotation() const { return rotation_; }  // degrees, counter-clockwise
  void SetLocalRotation(float degrees) { rotation_ = degrees; }
  Vec2 LocalScale() const { return scale_; }
  void SetLocalScale(Vec2 scale) { scale_ = scale; }
  void SetLocalScale(float s) { scale_ = {s, s}; }
  // The scale this node settles at: while it is scaled otherwise, the texts below it are laid out
  // at their settled size and drawn scaled (0: laid out at the size drawn).
  void SetScaleAtRest(float s) { scaleAtRest_ = s; }
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);
  Vec2 Pivot() const { return pivot_; }  // 0..1 of the size; the pivot sits at the local origin
  void SetPivot(Vec2 pivot);
  // The node's rectangle in its own units: lower-left at -pivot * size.
  Rect LocalRect() const;
  // A point of this node's rectangle, (0,0) lower-left to (1,1) upper-right, in its own units.
  Vec2 RectPoint(Vec2 normalized) const;

  // Anchoring keeps the node at a point of its parent's rectangle (plus an offset) when the
  // parent is resized; stretching keeps it filling the parent's rectangle less insets.
  void SetAnchor(Vec2 anchor, Vec2 offset = {});
  std::optional<Vec2> Anchor() const { return anchor_; }
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 offset);
  void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void ClearAnchor();

  Affine LocalTransform() const;
  Affine WorldTransform() const;
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 position);
  float WorldRotation() const;
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;
  // The canvas-space bounding box of the node's rectangle.
  Rect WorldRect() const;

  // ---- canvas group ----
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float WorldAlpha() const;
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool InteractableInHierarchy() const;
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  // Whether this node itself takes pointer hits (pictures and texts usually do).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // A node that layout groups leave out (a helper riding on the group, not one of its items).
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

  // ---- lifecycle, overridden by game objects ----
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate(float /*dt*/) {}
  virtual void OnLateUpdate(float /*dt*/) {}
  virtual void OnDestroy() {}
  // Draws this node only; `world` maps its own units to the canvas, `alpha` is WorldAlpha().
  virtual void Draw(Graphics& /*g*/, const Affine& /*world*/, float /*alpha*/) {}
  // Draws this node and its subtree; masks override it to clip their children.
  virtual void Render(Graphics& g, const Affine& parentWorld, float parentAlpha);

  // ---- pointer ----
  // Press, release and click go to the node hit and, unless it overrides them, on up to its
  // parent (so a button hears presses on its label).
  virtual void OnPointerDown(const PointerEvent& e);
  virtual void OnPointerUp(const PointerEvent& e);
  virtual void OnPointerClick(const PointerEvent& e);
  // Whether this node answers a click itself instead of passing it up.
  virtual bool HandlesClick() const { return false; }
  // A mouse wheel turned over the node, in notches (y > 0 away from the user); true when the
  // node used it, otherwise it goes on to the parent.
  virtual bool OnWheel(Vec2 /*notches*/) { return false; }
  // Drags go to the pressed node or its nearest ancestor that says it handles them.
  virtual bool HandlesDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  virtual void OnEndDrag(const PointerEvent& /*e*/) {}
  // Hit shape in the node's own units; the rectangle unless overridden.
  virtual bool ContainsLocalPoint(Vec2 local) const;
  // Whether children may take a hit at this canvas point (masks refuse outside their rect).
  virtual bool AllowsChildHit(Vec2 /*canvasPoint*/) const { return true; }

  // ---- used by the engine ----
  bool Started() const { return started_; }
  void RunStart();
  std::shared_ptr<Node*> Token() const { return token_; }
  // Runs OnDestroy over the subtree (children first) and marks it dead; nothing is freed.
  void TearDown();
  // The receiving node's view of a pointer event.
  PointerEvent ForNode(const PointerEvent& e) const;

 private:
  struct Stretch {
    float left, bottom, right, top;
  };
  void MarkCreated();
  void MarkDestroyed();
  std::unique_ptr<Node> Release(Node* child);
  void Attach(std::unique_ptr<Node> child);
  void LayoutChildren();
  void ApplyLayout();
  Vec2 ParentAnchorPoint() const;

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::shared_ptr<Node*> token_;
  bool active_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool torn_down_ = false;
  Vec2 position_;
  float rotation_ = 0;
  Vec2 scale_{1, 1};
  float scaleAtRest_ = 0;
  Vec2 size_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
  std::optional<Vec2> anchor_;
  Vec2 anchorOffset_;
  std::optional<Stretch> stretch_;
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool raycastTarget_ = false;
  bool ignoreLayout_ = false;
};

template <typename T>
NodeRef<T>::NodeRef(T* node) : token_(node ? static_cast<const Node*>(node)->Token() : nullptr) {}

template <typename T>
bool NodeRef<T>::Alive() const {
  T* node = Get();
  return node && !static_cast<const Node*>(node)->IsDestroyed();
}

}  // namespace tarvex::engine
