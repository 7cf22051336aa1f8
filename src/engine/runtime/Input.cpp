/*
 * Routes pointer positions on the canvas to node callbacks. PointerDown hit-tests the tree and
 * keeps the node it finds as a weak reference; PointerMove and PointerUp then work from that
 * stored press until the release clears it. Moves and releases without a held press do nothing.
 * Wheel has its own route and leaves the press state alone.
 */
#include "engine/runtime/Input.h"

namespace tarvex::engine {
namespace {

// Searches children before the node itself, so the deepest match wins. The point stays in canvas
// units all the way down, and only the containment test maps it into a node's own units.
Node* Hit(Node& node, Vec2 p, const Affine& parentWorld) {
  if (!node.ActiveSelf() || !node.BlocksRaycasts() || node.IsDestroyed()) return nullptr;
  Affine world = parentWorld * node.LocalTransform();
  // Shrunk to nothing: neither it nor anything inside it can be under the pointer.
  if (world.a * world.d - world.b * world.c == 0) return nullptr;
  if (node.AllowsChildHit(p)) {
    // Counts down because later siblings draw on top and must be asked first.
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
      if (Node* h = Hit(*node.Child(i), p, world)) return h;
    }
  }
  if (node.RaycastTarget() && node.ContainsLocalPoint(world.Inverse().Apply(p))) return &node;
  return nullptr;
}

}  // namespace

Node* Input::HitTest(Node& root, Vec2 canvasPoint) {
  Affine parent = root.Parent() ? root.Parent()->WorldTransform() : Affine{};
  return Hit(root, canvasPoint, parent);
}

PointerEvent Input::MakeEvent(Vec2 canvasPoint) const {
  PointerEvent e;
  e.position = canvasPoint;
  e.delta = canvasPoint - lastPosition_;
  e.pressPosition = pressPosition_;
  return e;
}

void Input::PointerDown(Vec2 canvasPoint) {
  if (pressed_) return;  // single touch: a second finger is ignored
  pressed_ = true;
  dragStarted_ = false;
  pressPosition_ = lastPosition_ = canvasPoint;
  dragTarget_.Reset();
  pressTarget_.Reset();
  Node* hit = HitTest(root_, canvasPoint);
  // A non-interactable group still swallows the press.
  if (!hit || !hit->InteractableInHierarchy()) return;
  pressTarget_ = NodeRef<Node>(hit);
  hit->OnPointerDown(hit->ForNode(MakeEvent(canvasPoint)));
}

void Input::PointerMove(Vec2 canvasPoint) {
  if (!pressed_) return;
  // Built before lastPosition_ is updated, otherwise the delta would be zero.
  PointerEvent e = MakeEvent(canvasPoint);
  lastPosition_ = canvasPoint;
  if (!dragStarted_ && Distance(canvasPoint, pressPosition_) >= kDragThreshold) {
    // Set even when no node takes the drag, so the ancestor search runs once per press. A press at
    // (0,0) moved to (6,8) has travelled exactly 10 and gets here.
    dragStarted_ = true;
    for (Node* n = pressTarget_.Get(); n; n = n->Parent()) {
      if (n->HandlesDrag()) {
        dragTarget_ = NodeRef<Node>(n);
        n->OnBeginDrag(n->ForNode(e));
        break;
      }
    }
  }
  if (Node* d = dragTarget_.Get(); d && dragTarget_.Alive()) d->OnDrag(d->ForNode(e));
}

void Input::PointerUp(Vec2 canvasPoint) {
  if (!pressed_) return;
  PointerEvent e = MakeEvent(canvasPoint);
  lastPosition_ = canvasPoint;
  pressed_ = false;
  // The targets are copied and the members cleared before any callback, so handlers see the press
  // as over.
  NodeRef<Node> press = pressTarget_, drag = dragTarget_;
  pressTarget_.Reset();
  dragTarget_.Reset();
  if (Node* p = press.Get(); p && press.Alive()) {
    p->OnPointerUp(p->ForNode(e));
    // A long move that no node accepted leaves drag empty, so it can still end in a click.
    if (!drag && press.Alive()) {
      // A click needs the release over the pressed node (or its own parts), and no drag.
      Node* hit = HitTest(root_, canvasPoint);
      if (hit && (p->IsAncestorOf(hit) || hit->IsAncestorOf(p)) && hit->InteractableInHierarchy())
        p->OnPointerClick(p->ForNode(e));
    }
  }
  if (Node* d = drag.Get(); d && drag.Alive()) d->OnEndDrag(d->ForNode(e));
}

void Input::Wheel(Vec2 canvasPoint, Vec2 notches) {
  Node* hit = HitTest(root_, canvasPoint);
  if (!hit || !hit->InteractableInHierarchy()) return;
  for (Node* n = hit; n; n = n->Parent()) {
    if (n->OnWheel(notches)) return;
  }
}

}  // namespace tarvex::engine
