#pragma once
// A list of float triples, so that tables of direction lists can be stored as arrays of arrays.
#include <optional>
#include <vector>

#include "core/level/CellPos.h"
#include "core/level/DataSerialize.h"

namespace tarvex {

struct Vector3Array {
  std::optional<std::vector<CellPos>> array;

  friend bool operator==(const Vector3Array&, const Vector3Array&) = default;
};

TARVEX_JSON_RECORD(Vector3Array, array)

}  // namespace tarvex
