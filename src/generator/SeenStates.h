#pragma once
// The scramble's memory of boards already passed: board key to the target move count it had
// there. Open addressing over one flat array, so a step costs a probe or two and no allocation.
#include <cstdint>
#include <vector>

#include "generator/ScrambleBoard.h"

namespace tarvex::LevelGenerate {

class SeenStates {
 public:
  // The count stored for `key`, or `count` after storing it when the board is new.
  int FindOrAdd(const ScrambleBoard::Key& key, int count);

 private:
  struct Entry {
    ScrambleBoard::Key key;
    int count = 0;  // 0: a free slot (stored counts are at least 1)
  };

  static std::uint64_t Hash(const ScrambleBoard::Key& key);
  void Grow();

  std::vector<Entry> entries_;
  std::size_t used_ = 0;
};

}  // namespace tarvex::LevelGenerate
