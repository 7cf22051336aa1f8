#include "generator/ShuffleWords.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace tarvex::LevelGenerate {
ShuffleWords::ShuffleWords(const GenerateSettings& settings)
    : stream_(settings.ShuffleStream()), source_(settings.ShuffleSource()) {}

void ShuffleWords::Draw(std::uint64_t* words, std::size_t count) const {
  if (stream_) {
    stream_->Fill(words, count);
  } else if (source_) {
    for (std::size_t i = 0; i < count; ++i) words[i] = source_();
  } else {
    for (std::size_t i = 0; i < count; ++i) words[i] = engine::Random::NextShuffleWord();
  }
}

void ShuffleWords::Order(const std::uint64_t* keys, std::uint8_t* items, std::size_t count) {
  std::iota(items, items + count, std::uint8_t{0});
  // Ties by item, as the shuffle's sort is stable.
  const auto key = [keys](std::uint8_t i) { return std::tuple(keys[2 * i], keys[2 * i + 1], i); };
  std::sort(items, items + count, [&](std::uint8_t a, std::uint8_t b) { return key(a) < key(b); });
}

}  // namespace tarvex::LevelGenerate
