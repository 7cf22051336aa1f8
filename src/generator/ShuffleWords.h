#pragma once
// The words the generator's shuffles are made of, and the picks made from them. A shuffle gives
// every item two words, a key (high, low), and puts the items in stable key order, as
// engine::Random::Shuffle does; the generator mostly wants only the first item of a shuffle that
// passes a test, so it picks the least key among those items instead of sorting. Same words,
// same picks, no sort.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/Random.h"
#include "generator/GenerateSettings.h"

namespace tarvex::LevelGenerate {

class ShuffleWords {
 public:
  // The settings' shuffle stream, else their shuffle source, else the process-wide one.
  explicit ShuffleWords(const GenerateSettings& settings);

  // The next `count` words.
  void Draw(std::uint64_t* words, std::size_t count) const;

  // Of the items in `candidates` (bit i for item i, not empty), the one a shuffle with these
  // keys would put first: keys[2i] then keys[2i + 1] least, the lower item on a tie.
  // Inline: the scramble picks twice a step.
  static int First(const std::uint64_t* keys, std::uint64_t candidates) {
    int best = std::countr_zero(candidates);
    for (std::uint64_t rest = candidates & (candidates - 1); rest != 0; rest &= rest - 1) {
      const int item = std::countr_zero(rest);
      if (KeyBefore(keys, item, best)) best = item;
    }
    return best;
  }
  // Items 0 to count - 1 in the order a shuffle with these keys puts them.
  static void Order(const std::uint64_t* keys, std::uint8_t* items, std::size_t count);

 private:
  static bool KeyBefore(const std::uint64_t* keys, int a, int b) {
    if (keys[2 * a] != keys[2 * b]) return keys[2 * a] < keys[2 * b];
    if (keys[2 * a + 1] != keys[2 * b + 1]) return keys[2 * a + 1] < keys[2 * b + 1];
    return a < b;
  }

  std::shared_ptr<engine::Random::Generator> stream_;
  engine::Random::ShuffleSource source_;
};

}  // namespace tarvex::LevelGenerate
