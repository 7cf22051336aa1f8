#pragma once
// The scramble's memory of boards already passed: board key to the target move count it had
// there. Open addressing over a flat table of small slots (a hash tag and an entry number), so a
// step costs a probe or two, no allocation, and keys are compared only when their tags agree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generator/ScrambleBoard.h"

namespace tarvex::LevelGenerate {

class SeenStates {
 public:
  // Room for this many boards without growing.
  void Reserve(std::size_t boards);
  // The count stored for `key`, or `count` after storing it when the board is new.
  int FindOrAdd(const ScrambleBoard::Key& key, int count);

 private:
  struct Entry {
    ScrambleBoard::Key key;
    std::uint64_t hash = 0;
    int count = 0;
  };

  static std::uint64_t Hash(const ScrambleBoard::Key& key);
  void Rehash(std::size_t slots);

  // 0: a free slot; else the hash's high half, then the entry's number plus one.
  std::vector<std::uint64_t> slots_;
  std::vector<Entry> entries_;
};

}  // namespace tarvex::LevelGenerate
