#pragma once
// The words the generator's shuffles are made of, and the picks made from them. A shuffle gives
// every item two words, a key (high, low), and puts the items in stable key order, as
// engine::Random::Shuffle does; the generator mostly wants only the first item of a shuffle that
// passes a test, so it picks the least key among those items instead of sorting. Same words,
// same picks, no sort.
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

  // Of the items in `candidates` (bit i for item i < count, not empty), the one a shuffle with
  // these keys would put first: keys[2i] then keys[2i + 1] least, the lower item on a tie.
  // Without branches on the keys, which are random: a mispredicted branch costs more than the
  // compares. Inline: the scramble picks twice a step.
  static int First(const std::uint64_t* keys, std::uint64_t candidates, int count) {
    int best = -1;
    unsigned __int128 bestKey = 0;
    for (int i = 0; i < count; ++i) {
      const unsigned __int128 key =
          static_cast<unsigned __int128>(keys[2 * i]) << 64 | keys[2 * i + 1];
      const bool take = ((candidates >> i) & 1) & ((best < 0) | (key < bestKey));
      best = take ? i : best;
      bestKey = take ? key : bestKey;
    }
    return best;
  }
  // Items 0 to count - 1 in the order a shuffle with these keys puts them.
  static void Order(const std::uint64_t* keys, std::uint8_t* items, std::size_t count);

 private:
  std::shared_ptr<engine::Random::Generator> stream_;
  engine::Random::ShuffleSource source_;
};

}  // namespace tarvex::LevelGenerate
