#pragma once
// What a node is told about a press, release, click or drag of the (single) pointer.
#include "engine/base/Math.h"

namespace tarvex::engine {

struct PointerEvent {
  Vec2 position;       // canvas units
  Vec2 localPosition;  // in the receiving node's own units (origin at its pivot)
  Vec2 delta;          // canvas units moved since the previous pointer event
  Vec2 pressPosition;  // canvas units where the press began
};

}  // namespace tarvex::engine
