/*
 * Unpacks a LevelStatus into key words, bit masks and neighbour tables that later scramble steps
 * look up. The constructor and Turn both write cells through SetByte, so the key stays current.
 */
#include "generator/ScrambleBoard.h"

#include <stdexcept>
#include <string>

#include "generator/LevelAnalytics.h"

namespace tarvex::LevelGenerate {

ScrambleBoard::ScrambleBoard(const LevelStatusAnalytics::LevelStatus& status) {
  const int cells = static_cast<int>(status.datas.size());
  // Checked before any write: the fixed arrays hold 36 entries, and each cell needs a bit in a
  // 64-bit mask.
  if (cells > kMaxCells || status.nones.size() > kMaxCells) {
    throw std::invalid_argument("a board of " + std::to_string(cells) + " cells is too large");
  }
  size_ = status.size;
  noneCount_ = static_cast<int>(status.nones.size());
  for (int i = 0; i < noneCount_; ++i) nones_[i] = status.nones[i];
  hasRotates_ = status.rotates.has_value();
  for (int cell = 0; cell < cells; ++cell) {
    SetByte(cell, status.datas[cell]);
    if (status.normals[cell]) normals_ |= std::uint64_t{1} << cell;
    if (hasRotates_ && (*status.rotates)[cell]) rotates_ |= std::uint64_t{1} << cell;
    for (int direction = 0; direction < 4; ++direction) {
      int next = 0;
      const bool onBoard = LevelStatusAnalytics::LevelAnalytics::FindNextIndex(
          size_, cell, LevelStatusAnalytics::LevelAnalytics::directionCodes[direction], next);
      neighbours_[cell][direction] = static_cast<std::int8_t>(onBoard ? next : -1);
      // A zero mask off the board makes SlidableInto's test false without a branch.
      neighbourBits_[cell][direction] = onBoard ? std::uint64_t{1} << next : 0;
    }
  }
  // Slide refreshes this word too, so boards differing in turnable tiles alone get different keys.
  key_[kKeyWords - 1] = rotates_;
}

void ScrambleBoard::SetByte(int cell, std::uint8_t value) {
  // Cell 10 is byte 2 of word 1, so its shift is 16.
  const int shift = cell % 8 * 8;
  std::uint64_t& word = key_[cell / 8];
  word = (word & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{value} << shift);
}

void ScrambleBoard::Turn(int cell, bool clockwise) {
  SetByte(cell, LevelStatusAnalytics::LevelStatus::RotateCell(Byte(cell), clockwise));
}

}  // namespace tarvex::LevelGenerate
