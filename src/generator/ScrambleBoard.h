#pragma once
// The generator's working copy of a board while it scrambles: the cell bytes of LevelStatus in
// fixed arrays and bit masks, so a step copies nothing and allocates nothing. Cells are record
// indexes (row 0 at the bottom), as in LevelStatus.
#include <array>
#include <cstdint>

#include "generator/LevelStatus.h"

namespace tarvex::LevelGenerate {

class ScrambleBoard {
 public:
  // The largest board the generator makes, 6 x 6: a smaller key is cheaper to hash and compare.
  static constexpr int kMaxCells = 36;
  // Enough 64-bit words for the cell bytes of the largest board, then the turnable tiles.
  static constexpr int kKeyWords = (kMaxCells + 7) / 8 + 1;
  using Key = std::array<std::uint64_t, kKeyWords>;

  explicit ScrambleBoard(const LevelStatusAnalytics::LevelStatus& status);

  int Size() const { return size_; }
  int NoneCount() const { return noneCount_; }
  int NoneAt(int position) const { return nones_[position]; }
  bool IsNormal(int cell) const { return (normals_ >> cell) & 1; }
  bool HasTurnable() const { return hasRotates_; }
  bool IsTurnable(int cell) const { return (rotates_ >> cell) & 1; }
  // The cell next to `cell` in direction LevelAnalytics::directionCodes[direction], or -1 off
  // the board: looked up, as the scramble asks this several times a step.
  int Neighbour(int cell, int direction) const { return neighbours_[cell][direction]; }
  // Bit d set when the Normal tile Neighbour(cell, d) could slide into `cell`. Without
  // branches: which neighbours are Normal is random.
  unsigned SlidableInto(int cell) const {
    unsigned directions = 0;
    for (int d = 0; d < 4; ++d) {
      directions |= static_cast<unsigned>((normals_ & neighbourBits_[cell][d]) != 0) << d;
    }
    return directions;
  }

  // The tile at `normal` slides into the empty cell `none`, entry `position` of the empty cells;
  // its turnability goes with it. Inline: the scramble's inner step.
  void Slide(int none, int normal, int position) {
    const int noneShift = none % 8 * 8, normalShift = normal % 8 * 8;
    const std::uint64_t differ =
        ((key_[none / 8] >> noneShift) ^ (key_[normal / 8] >> normalShift)) & 0xFF;
    key_[none / 8] ^= differ << noneShift;
    key_[normal / 8] ^= differ << normalShift;
    nones_[position] = static_cast<std::uint8_t>(normal);
    normals_ = (normals_ & ~(std::uint64_t{1} << normal)) | std::uint64_t{1} << none;
    const std::uint64_t turnable = (rotates_ >> normal) & 1;
    rotates_ = (rotates_ & ~(std::uint64_t{1} << none | std::uint64_t{1} << normal)) | turnable
                                                                                           << none;
    key_[kKeyWords - 1] = rotates_;
  }
  // A quarter turn of both track segments of one cell.
  void Turn(int cell, bool clockwise);

  // Equal for boards LevelStatusComparer calls equal: the cell bytes and the turnable tiles.
  const Key& StateKey() const { return key_; }

 private:
  // Cell bytes are written through word operations: a byte store followed by a load of its
  // whole word, as the key's hash does, cannot be forwarded and stalls.
  void SetByte(int cell, std::uint8_t value);
  std::uint8_t Byte(int cell) const {
    return static_cast<std::uint8_t>(key_[cell / 8] >> (cell % 8 * 8));
  }

  int size_ = 0;
  int noneCount_ = 0;
  std::array<std::uint8_t, kMaxCells> nones_{};
  std::uint64_t normals_ = 0;
  std::uint64_t rotates_ = 0;
  bool hasRotates_ = false;
  std::array<std::array<std::int8_t, 4>, kMaxCells> neighbours_{};
  // The neighbours as one-cell masks, none off the board.
  std::array<std::array<std::uint64_t, 4>, kMaxCells> neighbourBits_{};
  // The cell bytes packed eight to a word, then the turnable cells' mask.
  Key key_{};
};

}  // namespace tarvex::LevelGenerate
