#pragma once
// A cell position on the board: a float triple holding whole numbers, z always 0. Positions are
// compared exactly and used as map keys, so equality and the hash look at the raw components.
#include <cstddef>
#include <functional>

#include "core/level/DataSerialize.h"

namespace tarvex {

struct CellPos {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr CellPos() = default;
  constexpr CellPos(float px, float py, float pz = 0) : x(px), y(py), z(pz) {}

  friend constexpr bool operator==(const CellPos&, const CellPos&) = default;
  constexpr CellPos operator+(const CellPos& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr CellPos operator-(const CellPos& o) const { return {x - o.x, y - o.y, z - o.z}; }

  // Index into a row-major cell array whose first row is the bottom one.
  constexpr int Index(int size) const { return static_cast<int>(y) * size + static_cast<int>(x); }
  static constexpr CellPos FromIndex(int index, int size) {
    return {static_cast<float>(index % size), static_cast<float>(index / size), 0};
  }
};

// A vector in JSON: members "x", "y" and "z"; others are ignored.
TARVEX_JSON_RECORD(CellPos, x, y, z)

struct CellPosHash {
  std::size_t operator()(const CellPos& p) const noexcept {
    // +0.0f folds -0.0f onto 0, matching the exact comparison above.
    std::hash<float> h;
    std::size_t seed = h(p.x + 0.0f);
    seed ^= h(p.y + 0.0f) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= h(p.z + 0.0f) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
  }
};

}  // namespace tarvex

template <>
struct std::hash<tarvex::CellPos> : tarvex::CellPosHash {};
