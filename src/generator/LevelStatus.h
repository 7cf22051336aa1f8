#pragma once
// A compact, copyable snapshot of a board: one byte per cell, so moves can be explored without
// building tiles. The generator scrambles through it; the challenge rules use its helpers.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/level/LevelData.h"
#include "core/level/TileDefs.h"
#include "core/level/TileP.h"

namespace tarvex::LevelStatusAnalytics {

class LevelStatus {
 public:
  explicit LevelStatus(const LevelData& level);
  LevelStatus(const LevelStatus&) = default;
  LevelStatus& operator=(const LevelStatus&) = default;
  LevelStatus(LevelStatus&&) = default;
  LevelStatus& operator=(LevelStatus&&) = default;
  ~LevelStatus();

  std::uint8_t size = 0;
  std::uint8_t start = 0;
  std::uint8_t goal = 0;
  std::vector<std::uint8_t> datas;
  std::vector<std::uint8_t> nones;
  std::vector<bool> normals;
  std::optional<std::vector<bool>> stars;
  std::optional<std::vector<bool>> rotates;
  std::uint8_t ballIndex = 0;
  std::uint8_t ballPath = 0;
  std::int32_t hashCode = 0;
  std::shared_ptr<const LevelStatus> previousStatus;

  // Deep copy of the cells; the history link is shared.
  LevelStatus CloneStatus() const;

  // The tile at indexNormal slides into the empty cell indexNone, which is entry nonesIndex of
  // `nones`.
  void ToNextStatus(int indexNone, int indexNormal, int nonesIndex);
  // A quarter turn of both nibbles of one cell.
  void ToNextRotateStatus(int index, bool clockwise);
  void CalculateWeightAndHashCode();

  static std::uint8_t Rotate(std::uint8_t code, bool clockwise);
  // A cell byte after a quarter turn of both its segments.
  static std::uint8_t RotateCell(std::uint8_t value, bool clockwise);
  static std::uint8_t DirectionValue(TileDefs::Path path);
  static std::uint8_t TilePToByte(const TileP& tile);
  static std::int32_t CalculateHashCode(std::int32_t hash, std::uint8_t value);
};

}  // namespace tarvex::LevelStatusAnalytics
