#pragma once
// One recorded move: a slide (neighbouring cells), a turn (equal cells) or a ball step
// (moveBall true; the positions are zero and not consulted).
#include "core/level/CellPos.h"
#include "core/level/DataSerialize.h"

namespace tarvex {

struct AMove {
  bool moveBall = false;
  CellPos fromPosition;
  CellPos toPosition;

  AMove Clone() const { return *this; }
  friend bool operator==(const AMove&, const AMove&) = default;
};

TARVEX_JSON_RECORD(AMove, moveBall, fromPosition, toPosition)

}  // namespace tarvex
