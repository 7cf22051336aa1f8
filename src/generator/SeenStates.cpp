#include "generator/SeenStates.h"

#include <bit>
#include <stdexcept>

namespace tarvex::LevelGenerate {
namespace {

constexpr std::uint64_t Slot(std::uint64_t hash, std::size_t entry) {
  return (hash & 0xFFFFFFFF00000000ull) | (static_cast<std::uint64_t>(entry) + 1);
}

// Every word at once, no early exit: cheaper than a memcmp call for a 48-byte key.
bool SameKey(const ScrambleBoard::Key& a, const ScrambleBoard::Key& b) {
  std::uint64_t differ = 0;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < a.size(); ++i) differ |= a[i] ^ b[i];
  return differ == 0;
}

}  // namespace

std::uint64_t SeenStates::Hash(const ScrambleBoard::Key& key) {
  // Independent products, summed, then one mix: the words do not wait on each other.
  static constexpr std::uint64_t kOdd[] = {
      0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0xD6E8FEB86659FD93ull,
      0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull, 0x8EBC6AF09C88C6E3ull, 0x589965CC75374CC3ull};
  std::uint64_t h = 0;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < key.size(); ++i) {
    h += (key[i] ^ (key[i] >> 29)) * kOdd[i % std::size(kOdd)];
  }
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  return h ^ (h >> 29);
}

void SeenStates::Reserve(std::size_t boards) {
  entries_.reserve(boards);
  const std::size_t wanted = std::bit_ceil(boards * 2 + 2);
  if (wanted > slots_.size()) Rehash(wanted);
}

int SeenStates::FindOrAdd(const ScrambleBoard::Key& key, int count) {
  if (count <= 0) throw std::invalid_argument("seen boards keep positive move counts");
  if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 256 : slots_.size() * 2);
  const std::uint64_t hash = Hash(key);
  const std::uint64_t tag = hash & 0xFFFFFFFF00000000ull;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t stored = slots_[slot];
    if (stored == 0) {
      slots_[slot] = Slot(hash, entries_.size());
      // Field by field, word by word: the key's words were just stored one by one, and a wider
      // load of them (a whole entry's copy) would wait for the stores to land.
      Entry& entry = entries_.emplace_back();
      for (std::size_t i = 0; i < key.size(); ++i) entry.key[i] = key[i];
      entry.hash = hash;
      entry.count = count;
      return count;
    }
    if ((stored & 0xFFFFFFFF00000000ull) == tag) {
      const Entry& entry = entries_[(stored & 0xFFFFFFFFull) - 1];
      if (SameKey(entry.key, key)) return entry.count;
    }
  }
}

void SeenStates::Rehash(std::size_t slots) {
  slots_.assign(slots, 0);
  const std::size_t mask = slots - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t slot = entries_[i].hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = Slot(entries_[i].hash, i);
  }
}

}  // namespace tarvex::LevelGenerate
