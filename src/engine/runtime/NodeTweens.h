#pragma once
// Tweens of node properties. Each one is linked to its node, so it dies with it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/PathTween.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {

TweenPtr DOMove(Node& node, Vec2 to, float duration);  // world position
TweenPtr DOLocalMove(Node& node, Vec2 to, float duration);
TweenPtr DOLocalMoveX(Node& node, float to, float duration);
TweenPtr DOLocalMoveY(Node& node, float to, float duration);
TweenPtr DOAnchorMove(Node& node, Vec2 to, float duration);    // anchored position
TweenPtr DORotate(Node& node, float degrees, float duration);  // local rotation
TweenPtr DOScale(Node& node, Vec2 to, float duration);
TweenPtr DOScale(Node& node, float to, float duration);
TweenPtr DOSize(Node& node, Vec2 to, float duration);
TweenPtr DOFade(Node& node, float alpha, float duration);
// A float or colour of `owner` reached through a getter and setter.
TweenPtr DOValue(Node& owner, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration);
TweenPtr DOColor(Node& owner, std::function<Color()> getter, std::function<void(Color)> setter,
                 Color to, float duration);

// The tween itself with `ease` set, for building sequences in one expression.
TweenPtr Eased(TweenPtr tween, Ease ease);

// Moves along the path at constant speed (equal arc length in equal time on a linear ease).
TweenPtr DOPath(Node& node, std::vector<Vec2> points, float duration, PathOptions options = {});

}  // namespace tarvex::engine
