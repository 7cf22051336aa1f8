/*
 * Builds tweens for node properties by pairing a getter and a setter with a target value and a
 * duration. Most helpers go through Linked, which creates the tween and ties it to a node; DOPath
 * hands its node to PathTween instead. Since values are written through the node's own setters,
 * layout rules such as anchors and child resizing keep working during a tween.
 */
#include "engine/runtime/NodeTweens.h"

#include <memory>

namespace tarvex::engine {

TweenPtr Eased(TweenPtr tween, Ease ease) {
  tween->SetEase(ease);
  return tween;
}

namespace {

// Callers name T explicitly because it cannot be deduced from a lambda passed as a std::function.
template <typename T>
TweenPtr Linked(Node& node, std::function<T()> getter, std::function<void(T)> setter, T to,
                float duration) {
  TweenPtr t = Tween::To<T>(std::move(getter), std::move(setter), to, duration);
  t->SetLink(&node);
  return t;
}

}  // namespace

TweenPtr DOMove(Node& node, Vec2 to, float duration) {
  // The lambdas capture a raw pointer that does not keep the node alive, so the link must name the
  // same node they use.
  Node* n = &node;
  return Linked<Vec2>(
      node, [n] { return n->WorldPosition(); }, [n](Vec2 v) { n->SetWorldPosition(v); }, to,
      duration);
}

TweenPtr DOLocalMove(Node& node, Vec2 to, float duration) {
  Node* n = &node;
  return Linked<Vec2>(
      node, [n] { return n->LocalPosition(); }, [n](Vec2 v) { n->SetLocalPosition(v); }, to,
      duration);
}

TweenPtr DOLocalMoveX(Node& node, float to, float duration) {
  Node* n = &node;
  return Linked<float>(
      node, [n] { return n->LocalPosition().x; },
      [n](float x) {
        // The other axis is read afresh on each step, so X and Y tweens can run on one node
        // together without overwriting each other.
        n->SetLocalPosition({x, n->LocalPosition().y});
      },
      to, duration);
}

TweenPtr DOLocalMoveY(Node& node, float to, float duration) {
  Node* n = &node;
  return Linked<float>(
      node, [n] { return n->LocalPosition().y; },
      [n](float y) {
        n->SetLocalPosition({n->LocalPosition().x, y});
      },
      to, duration);
}

TweenPtr DOAnchorMove(Node& node, Vec2 to, float duration) {
  Node* n = &node;
  // Tweens the offset from the anchor, so the node still follows a resized parent. Without an
  // anchor this is the local position.
  return Linked<Vec2>(
      node, [n] { return n->AnchoredPosition(); }, [n](Vec2 v) { n->SetAnchoredPosition(v); }, to,
      duration);
}

TweenPtr DORotate(Node& node, float degrees, float duration) {
  Node* n = &node;
  return Linked<float>(
      node, [n] { return n->LocalRotation(); }, [n](float r) { n->SetLocalRotation(r); }, degrees,
      duration);
}

TweenPtr DOScale(Node& node, Vec2 to, float duration) {
  Node* n = &node;
  return Linked<Vec2>(
      node, [n] { return n->LocalScale(); }, [n](Vec2 s) { n->SetLocalScale(s); }, to, duration);
}

TweenPtr DOScale(Node& node, float to, float duration) { return DOScale(node, {to, to}, duration); }

TweenPtr DOSize(Node& node, Vec2 to, float duration) {
  Node* n = &node;
  // Each change of size also lays out anchored and stretched children again.
  return Linked<Vec2>(
      node, [n] { return n->Size(); }, [n](Vec2 s) { n->SetSize(s); }, to, duration);
}

TweenPtr DOFade(Node& node, float alpha, float duration) {
  Node* n = &node;
  return Linked<float>(
      node, [n] { return n->Alpha(); }, [n](float a) { n->SetAlpha(a); }, alpha, duration);
}

TweenPtr DOValue(Node& owner, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration) {
  // The owner only supplies the link; whatever the getter and setter reach must live as long as
  // the tween can call them.
  return Linked<float>(owner, std::move(getter), std::move(setter), to, duration);
}

TweenPtr DOColor(Node& owner, std::function<Color()> getter, std::function<void(Color)> setter,
                 Color to, float duration) {
  return Linked<Color>(owner, std::move(getter), std::move(setter), to, duration);
}

TweenPtr DOPath(Node& node, std::vector<Vec2> points, float duration, PathOptions options) {
  return PathTween::Create(node, std::move(points), duration, options);
}

}  // namespace tarvex::engine
