#include "generator/ShuffleWords.h"

#include <algorithm>
#include <array>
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
  // Each item straight to its rank among the high words, counted without branches: a sort's
  // compares of random keys mispredict half the time. Only when two high words tie (or the run
  // is longer than a mask) does a sort by the whole key decide.
  if (count <= 64) {
    std::uint64_t ranks = 0;
    std::array<std::uint8_t, 64> rank;
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t below = 0;
      for (std::size_t j = 0; j < count; ++j) below += keys[2 * j] < keys[2 * i];
      rank[i] = static_cast<std::uint8_t>(below);
      ranks |= std::uint64_t{1} << below;
    }
    if (ranks == (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1)) {
      for (std::size_t i = 0; i < count; ++i) items[rank[i]] = static_cast<std::uint8_t>(i);
      return;
    }
  }
  std::iota(items, items + count, std::uint8_t{0});
  // Ties by item, as the shuffle's sort is stable.
  const auto key = [keys](std::uint8_t i) { return std::tuple(keys[2 * i], keys[2 * i + 1], i); };
  std::sort(items, items + count, [&](std::uint8_t a, std::uint8_t b) { return key(a) < key(b); });
}

}  // namespace tarvex::LevelGenerate
