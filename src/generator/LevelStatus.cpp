/*
 * Holds a board as one byte per cell plus lists and flags for its Normal, empty, star and turnable
 * cells, and changes it by slides and quarter turns. A cell byte carries up to two track sides,
 * one in each nibble. The constructor and both steps finish with CalculateWeightAndHashCode, so a
 * step that changes the bytes must run it last or the hash describes the old board.
 */
#include "generator/LevelStatus.h"

#include "generator/LevelStatutConst.h"

namespace tarvex::LevelStatusAnalytics {

LevelStatus::LevelStatus(const LevelData& level) {
  size = static_cast<std::uint8_t>(level.size);
  const int count = level.size * level.size;
  datas.assign(count, LevelStatutConst::none);
  normals.assign(count, false);
  for (int i = 0; i < count; ++i) {
    // Cells missing from a short record are empty, as the board treats them.
    if (!level.maps || i >= static_cast<int>(level.maps->size())) {
      nones.push_back(static_cast<std::uint8_t>(i));
      continue;
    }
    const TileP& tile = (*level.maps)[i];
    switch (tile.type) {
      case TileDefs::Type::Start:
        start = ballIndex = static_cast<std::uint8_t>(i);
        break;
      case TileDefs::Type::Goal:
        goal = static_cast<std::uint8_t>(i);
        break;
      case TileDefs::Type::Normal:
        normals[i] = true;
        break;
      case TileDefs::Type::None:
        nones.push_back(static_cast<std::uint8_t>(i));
        break;
      case TileDefs::Type::Fixed:
        break;
    }
    // The flag lists are made at the first tile that needs them; the slide and the hash skip a
    // list that is unset.
    if (tile.hasStar) {
      if (!stars) stars.emplace(count, false);
      (*stars)[i] = true;
    }
    if (tile.canRotate) {
      if (!rotates) rotates.emplace(count, false);
      (*rotates)[i] = true;
    }
    datas[i] = TilePToByte(tile);
  }
  ballPath = datas.empty() ? 0 : datas[start];
  CalculateWeightAndHashCode();
}

LevelStatus::~LevelStatus() {
  // Long scrambles chain thousands of states; unlink them one by one instead of recursing.
  std::shared_ptr<const LevelStatus> previous = std::move(previousStatus);
  // Taking a state's link out before letting it go leaves its destructor nothing to follow. A
  // state with another owner ends the walk, as that owner still needs the chain behind it.
  while (previous && previous.use_count() == 1) {
    auto next = std::move(const_cast<LevelStatus&>(*previous).previousStatus);
    previous = std::move(next);
  }
}

LevelStatus LevelStatus::CloneStatus() const { return *this; }

// `nones[nonesIndex]` must be `indexNone` on entry; the entry is reused for the vacated cell, so
// the other positions in the list hold. Star and turn flags travel with the tile.
void LevelStatus::ToNextStatus(int indexNone, int indexNormal, int nonesIndex) {
  std::swap(datas[indexNone], datas[indexNormal]);
  nones[nonesIndex] = static_cast<std::uint8_t>(indexNormal);
  normals[indexNormal] = false;
  normals[indexNone] = true;
  for (auto* flags : {&stars, &rotates}) {
    if (!*flags) continue;
    (**flags)[indexNone] = (**flags)[indexNormal];
    (**flags)[indexNormal] = false;
  }
  CalculateWeightAndHashCode();
}

std::uint8_t LevelStatus::Rotate(std::uint8_t code, bool clockwise) {
  switch (code) {
    case LevelStatutConst::up:
      return clockwise ? LevelStatutConst::right : LevelStatutConst::left;
    case LevelStatutConst::down:
      return clockwise ? LevelStatutConst::left : LevelStatutConst::right;
    case LevelStatutConst::left:
      return clockwise ? LevelStatutConst::up : LevelStatutConst::down;
    case LevelStatutConst::right:
      return clockwise ? LevelStatutConst::down : LevelStatutConst::up;
    default:
      return LevelStatutConst::up;
  }
}

// With 1, 3, 4 and 12 for up, down, left and right, 0x1C (up, right) turns clockwise into 0xC3
// (right, down): each nibble is turned in its own place.
std::uint8_t LevelStatus::RotateCell(std::uint8_t value, bool clockwise) {
  const std::uint8_t low = value & 0x0F;
  const std::uint8_t high = value >> 4;
  // A nibble without a segment stays without one: turning must not add track to a tile.
  const std::uint8_t newLow = low == 0 ? 0 : Rotate(low, clockwise);
  const std::uint8_t newHigh = high == 0 ? 0 : Rotate(high, clockwise);
  return static_cast<std::uint8_t>((newHigh << 4) | newLow);
}

void LevelStatus::ToNextRotateStatus(int index, bool clockwise) {
  datas[index] = RotateCell(datas[index], clockwise);
  CalculateWeightAndHashCode();
}

std::uint8_t LevelStatus::DirectionValue(TileDefs::Path path) {
  switch (path) {
    case TileDefs::Path::Up:
      return LevelStatutConst::up;
    case TileDefs::Path::Down:
      return LevelStatutConst::down;
    case TileDefs::Path::Left:
      return LevelStatutConst::left;
    case TileDefs::Path::Right:
      return LevelStatutConst::right;
  }
  return LevelStatutConst::empty;
}

// The first of two sides ends up in the high nibble: up then right gives 1 * 16 + 12 = 0x1C.
std::uint8_t LevelStatus::TilePToByte(const TileP& tile) {
  if (tile.type == TileDefs::Type::None) return LevelStatutConst::none;
  std::uint8_t value = LevelStatutConst::empty;
  if (tile.paths) {
    for (TileDefs::Path path : *tile.paths) {
      value = static_cast<std::uint8_t>(value * 16 + DirectionValue(path));
    }
  }
  return value;
}

std::int32_t LevelStatus::CalculateHashCode(std::int32_t hash, std::uint8_t value) {
  // 32-bit wrap-around, done unsigned so it is defined behaviour.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash) * 31u + value);
}

// The index of a turnable cell is mixed in, so the same tracks with other turnable cells tend to
// hash differently. Stars and the Normal or Fixed type are left out, so equal hashes do not prove
// equal boards.
void LevelStatus::CalculateWeightAndHashCode() {
  std::int32_t hash = 0;
  for (std::size_t i = 0; i < datas.size(); ++i) {
    hash = CalculateHashCode(hash, datas[i]);
    if (rotates && (*rotates)[i]) hash = CalculateHashCode(hash, static_cast<std::uint8_t>(i));
  }
  hash = CalculateHashCode(hash, ballIndex);
  hashCode = CalculateHashCode(hash, ballPath);
}

}  // namespace tarvex::LevelStatusAnalytics
