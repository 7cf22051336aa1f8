/*
 * Implements the scene tree: ownership, lifetime, layout, transforms and drawing. Parents own
 * children through unique_ptr while parent_ is a plain back pointer, so moving a node always goes
 * through Release and Attach. Positions are stored relative to the parent; anchors and stretches
 * are rules that ApplyLayout turns into position and size, and a size or pivot change passes down
 * through LayoutChildren. World values are not cached but worked out by walking up the parents on
 * each call. Destruction first marks the subtree, then runs the hooks, then frees it.
 */
#include "engine/runtime/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Graphics.h"

namespace tarvex::engine {

// The token is a shared cell holding this address. NodeRef copies share the cell, so the
// destructor can turn them all null with one write.
Node::Node(std::string name) : name_(std::move(name)), token_(std::make_shared<Node*>(this)) {}

Node::~Node() { *token_ = nullptr; }

Node* Node::AddChild(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  Node* raw = child.get();
  if (raw->parent_) {
    Log::Error("Node '{}' already has a parent; not added to '{}'", raw->name_, name_);
    return nullptr;
  }
  Attach(std::move(child));
  // Layout comes before creation, so OnCreate already sees the anchored position and stretched
  // size.
  raw->ApplyLayout();
  if (!raw->created_) raw->MarkCreated();
  return raw;
}

void Node::Attach(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

std::unique_ptr<Node> Node::Release(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::MarkCreated() {
  // Set before the hook, so a SetParent call inside OnCreate does not run it again.
  created_ = true;
  OnCreate();
  // OnCreate may add children; those already ran theirs in AddChild.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->created_) children_[i]->MarkCreated();
  }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (!parent || parent == parent_) return;
  // IsAncestorOf is also true for the node itself, so this refuses parent == this as well and
  // keeps the tree free of cycles.
  if (IsAncestorOf(parent)) {
    Log::Error("Node '{}' cannot move under its own descendant '{}'", name_, parent->name_);
    return;
  }
  // Must be read before Release, which clears parent_ and would reduce this to the local
  // transform.
  Affine world = WorldTransform();
  std::unique_ptr<Node> owned = parent_ ? parent_->Release(this) : nullptr;
  if (!owned) {
    Log::Error("Node '{}' has no parent to move it from; use AddChild", name_);
    return;
  }
  parent->Attach(std::move(owned));
  if (worldPositionStays) {
    // Splits the new local matrix back into position, turn and scale. The length of (a, b) is the
    // x scale and its angle the rotation; the determinant divided by that length gives the y scale
    // with its sign, so mirroring survives. For a=0, b=2, c=-3, d=0 the rotation is 90 degrees,
    // the determinant 6 and the scale (2, 3).
    Affine local = parent->WorldTransform().Inverse() * world;
    position_ = {local.tx, local.ty};
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    float det = local.a * local.d - local.b * local.c;
    rotation_ = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
    scale_ = {sx, sx != 0 ? det / sx : 0};
    // Without a matching offset, the next layout pass would pull the node back to its old place
    // relative to the anchor.
    if (anchor_) anchorOffset_ = position_ - ParentAnchorPoint();
  } else {
    ApplyLayout();
  }
  if (!created_) MarkCreated();
}

std::unique_ptr<Node> Node::Detach() { return parent_ ? parent_->Release(this) : nullptr; }

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  // The target index counts positions after the removal: moving index 0 of A B C D to 2 gives B C
  // A D.
  std::unique_ptr<Node> owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b" finds the same node as "a/b". An empty path returns this
    // node.
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Node*>(at);
}

bool Node::IsAncestorOf(const Node* other) const {
  for (const Node* n = other; n; n = n->parent_) {
    if (n == this) return true;
  }
  return false;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_) return false;
  }
  return true;
}

void Node::Destroy() {
  if (destroyed_) return;
  // Marking comes first, so NodeRef::Alive turns false across the subtree at once, even when the
  // deletion itself is queued.
  MarkDestroyed();
  if (App* app = App::Instance()) {
    app->QueueDestroy(*this);
    return;
  }
  TearDown();
  // The returned unique_ptr dies at the end of this statement and deletes this node, so no member
  // may be touched afterwards.
  if (parent_) parent_->Release(this);  // the released owner deletes us here
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

void Node::TearDown() {
  if (torn_down_) return;
  // Set before the hooks, so a repeated or nested call returns early and OnDestroy runs once per
  // node.
  torn_down_ = true;
  destroyed_ = true;
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->TearDown();
  OnDestroy();
}

void Node::DontDestroyOnLoad() {
  App* app = App::Instance();
  if (!app || app->PersistentRoot().IsAncestorOf(this)) return;
  SetParent(&app->PersistentRoot(), true);
}

void Node::SetLocalPosition(Vec2 position) {
  position_ = position;
  if (anchor_) anchorOffset_ = position_ - ParentAnchorPoint();
}

void Node::SetSize(Vec2 size) {
  // Stops the layout pass early: a stretched child whose size comes out unchanged does not lay out
  // its own children again.
  if (size == size_) return;
  size_ = size;
  LayoutChildren();
}

void Node::SetPivot(Vec2 pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  // A stretched position depends on the pivot, an anchored one does not. The children follow in
  // either case because the pivot shifts the rectangle they are anchored to.
  if (stretch_) ApplyLayout();
  LayoutChildren();
}

Rect Node::LocalRect() const {
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Vec2 Node::RectPoint(Vec2 n) const {
  Rect r = LocalRect();
  return {r.x + n.x * r.w, r.y + n.y * r.h};
}

Vec2 Node::ParentAnchorPoint() const {
  return parent_ && anchor_ ? parent_->RectPoint(*anchor_) : Vec2{};
}

void Node::SetAnchor(Vec2 anchor, Vec2 offset) {
  stretch_.reset();
  anchor_ = anchor;
  anchorOffset_ = offset;
  ApplyLayout();
}

Vec2 Node::AnchoredPosition() const { return anchor_ ? anchorOffset_ : position_; }

void Node::SetAnchoredPosition(Vec2 offset) {
  if (!anchor_) {
    position_ = offset;
    return;
  }
  anchorOffset_ = offset;
  ApplyLayout();
}

void Node::SetStretch(float left, float bottom, float right, float top) {
  anchor_.reset();
  stretch_ = Stretch{left, bottom, right, top};
  ApplyLayout();
}

void Node::ClearAnchor() {
  anchor_.reset();
  stretch_.reset();
}

void Node::ApplyLayout() {
  if (!parent_) return;
  if (stretch_) {
    Rect pr = parent_->LocalRect();
    // With a parent rectangle of (-100, -50, 200, 100) and insets left 10, bottom 5, right 20, top
    // 15, the size is 170 x 80 and the lower-left corner (-90, -45). A centred pivot then puts the
    // position at (-5, -5).
    Vec2 size{pr.w - stretch_->left - stretch_->right, pr.h - stretch_->bottom - stretch_->top};
    Vec2 lowerLeft{pr.x + stretch_->left, pr.y + stretch_->bottom};
    position_ = {lowerLeft.x + pivot_.x * size.x, lowerLeft.y + pivot_.y * size.y};
    SetSize(size);
  } else if (anchor_) {
    position_ = ParentAnchorPoint() + anchorOffset_;
  }
}

void Node::LayoutChildren() {
  for (auto& c : children_) c->ApplyLayout();
}

Affine Node::LocalTransform() const {
  // Applied right to left: scale, then turn, then move, so the position is not affected by the
  // node's own scale or rotation.
  return Affine::Translate(position_) * Affine::Rotate(rotation_) * Affine::Scale(scale_);
}

Affine Node::WorldTransform() const {
  return parent_ ? parent_->WorldTransform() * LocalTransform() : LocalTransform();
}

// position_ is in the parent's units, so it goes through the parent's transform and not this
// node's.
Vec2 Node::WorldPosition() const { return parent_ ? parent_->LocalToWorld(position_) : position_; }

void Node::SetWorldPosition(Vec2 position) {
  SetLocalPosition(parent_ ? parent_->WorldToLocal(position) : position);
}

float Node::WorldRotation() const {
  float r = 0;
  for (const Node* n = this; n; n = n->parent_) r += n->rotation_;
  return r;
}

Vec2 Node::LocalToWorld(Vec2 local) const { return WorldTransform().Apply(local); }

Vec2 Node::WorldToLocal(Vec2 world) const { return WorldTransform().Inverse().Apply(world); }

Rect Node::WorldRect() const {
  Affine xf = WorldTransform();
  Rect r = LocalRect();
  // All four corners are needed, since under rotation any of them can become the extreme.
  Vec2 corners[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x, r.y + r.h}),
                     xf.Apply({r.x + r.w, r.y + r.h})};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

float Node::WorldAlpha() const {
  float a = 1;
  for (const Node* n = this; n; n = n->parent_) a *= n->alpha_;
  return a;
}

bool Node::InteractableInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->interactable_) return false;
  }
  return true;
}

void Node::Render(Graphics& g, const Affine& parentWorld, float parentAlpha) {
  if (!active_) return;
  Affine world = parentWorld * LocalTransform();
  float alpha = parentAlpha * alpha_;
  if (alpha <= 0) return;
  // Fixed before drawing so that push and pop stay paired even if a Draw changes the scale. A node
  // resting at 1 and now at 0.5 pushes a factor of 2.
  const bool away = scaleAtRest_ > 0 && scale_.x > 0 && scale_.x != scaleAtRest_;
  if (away) g.PushTextLayoutScale(scaleAtRest_ / scale_.x);
  Draw(g, world, alpha);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Render(g, world, alpha);
  if (away) g.PopTextLayoutScale();
}

PointerEvent Node::ForNode(const PointerEvent& e) const {
  PointerEvent mine = e;
  // Only localPosition is rewritten; position, delta and pressPosition stay in canvas units. That
  // lets the event be converted afresh for each parent it is passed up to.
  mine.localPosition = WorldToLocal(e.position);
  return mine;
}

void Node::OnPointerDown(const PointerEvent& e) {
  if (parent_) parent_->OnPointerDown(parent_->ForNode(e));
}

void Node::OnPointerUp(const PointerEvent& e) {
  if (parent_) parent_->OnPointerUp(parent_->ForNode(e));
}

void Node::OnPointerClick(const PointerEvent& e) {
  if (parent_) parent_->OnPointerClick(parent_->ForNode(e));
}

bool Node::ContainsLocalPoint(Vec2 local) const { return LocalRect().Contains(local); }

void Node::RunStart() {
  started_ = true;
  OnStart();
}

}  // namespace tarvex::engine
