#pragma once
// Random numbers with a fixed algorithm (xoshiro256**), so a seed gives the same stream on every
// platform and standard library. Shuffles draw from a separate, injectable source.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tarvex::engine {

class Random {
 public:
  // An independent stream for code that wants its own.
  class Generator {
   public:
    explicit Generator(uint64_t seed);
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // The next `count` words, as that many NextU64 calls give them, the state kept in registers.
    void Fill(uint64_t* words, size_t count);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [0, 1).
    double NextDouble();
    // Uniform in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in [min, max].
    float Range(float min, float max);

   private:
    uint64_t s_[4];
  };

  // Yields random 64-bit words for shuffles.
  using ShuffleSource = std::function<uint64_t()>;

  static void Seed(uint64_t seed);
  static Generator& Global();
  static float Value();
  static double NextDouble();
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);

  // Replaces the shuffle source; an empty function restores the unseeded default.
  static void SetShuffleSource(ShuffleSource source);
  // One word of the process-wide shuffle source, for shuffles made by hand.
  static uint64_t NextShuffleWord();
  // A uniform permutation: every element gets a fresh 128-bit key, then the elements are sorted
  // by key.
  template <typename T>
  static void Shuffle(std::vector<T>& items) {
    Shuffle(items, NextShuffleWord);
  }
  // The same permutation with words from `source`, for code that must not share the process-wide
  // source (worker threads, repeatable generation).
  template <typename T, typename Source>
  static void Shuffle(std::vector<T>& items, Source&& source) {
    std::vector<std::pair<unsigned __int128, size_t>> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      unsigned __int128 high = source();
      keys[i] = {(high << 64) | source(), i};
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(items.size());
    for (const auto& key : keys) shuffled.push_back(std::move(items[key.second]));
    items = std::move(shuffled);
  }

  // Reseeds the global stream with a fixed seed and restores the default shuffle source.
  static void ResetForTest();
};

}  // namespace tarvex::engine
