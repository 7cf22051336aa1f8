#include "generator/ShuffleWords.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace tarvex::LevelGenerate {
namespace {

bool KeyBefore(const std::uint64_t* keys, std::size_t a, std::size_t b) {
  if (keys[2 * a] != keys[2 * b]) return keys[2 * a] < keys[2 * b];
  if (keys[2 * a + 1] != keys[2 * b + 1]) return keys[2 * a + 1] < keys[2 * b + 1];
  return a < b;
}

}  // namespace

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

int ShuffleWords::First(const std::uint64_t* keys, std::uint64_t candidates) {
  std::size_t best = static_cast<std::size_t>(std::countr_zero(candidates));
  for (std::uint64_t rest = candidates & (candidates - 1); rest != 0; rest &= rest - 1) {
    const auto item = static_cast<std::size_t>(std::countr_zero(rest));
    if (KeyBefore(keys, item, best)) best = item;
  }
  return static_cast<int>(best);
}

void ShuffleWords::Order(const std::uint64_t* keys, std::uint8_t* items, std::size_t count) {
  std::iota(items, items + count, std::uint8_t{0});
  std::sort(items, items + count,
            [keys](std::uint8_t a, std::uint8_t b) { return KeyBefore(keys, a, b); });
}

}  // namespace tarvex::LevelGenerate
