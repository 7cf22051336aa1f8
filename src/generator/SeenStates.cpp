#include "generator/SeenStates.h"

#include <stdexcept>

namespace tarvex::LevelGenerate {

std::uint64_t SeenStates::Hash(const ScrambleBoard::Key& key) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  for (std::uint64_t word : key) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h;
}

int SeenStates::FindOrAdd(const ScrambleBoard::Key& key, int count) {
  if (count <= 0) throw std::invalid_argument("seen boards keep positive move counts");
  if ((used_ + 1) * 2 > entries_.size()) Grow();
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
    Entry& entry = entries_[slot];
    if (entry.count == 0) {
      entry = {key, count};
      ++used_;
      return count;
    }
    if (entry.key == key) return entry.count;
  }
}

void SeenStates::Grow() {
  std::vector<Entry> old;
  old.swap(entries_);
  entries_.resize(old.empty() ? 256 : old.size() * 2);
  const std::size_t mask = entries_.size() - 1;
  for (const Entry& entry : old) {
    if (entry.count == 0) continue;
    std::size_t slot = Hash(entry.key) & mask;
    while (entries_[slot].count != 0) slot = (slot + 1) & mask;
    entries_[slot] = entry;
  }
}

}  // namespace tarvex::LevelGenerate
