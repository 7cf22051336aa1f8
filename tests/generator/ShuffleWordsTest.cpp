#include "generator/ShuffleWords.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/base/Random.h"

namespace tarvex::LevelGenerate {
namespace {

// What engine::Random::Shuffle makes of items 0 to n - 1 with these words.
std::vector<std::uint8_t> ShuffledBy(const std::vector<std::uint64_t>& words) {
  std::vector<std::uint8_t> items(words.size() / 2);
  std::iota(items.begin(), items.end(), std::uint8_t{0});
  std::size_t next = 0;
  engine::Random::Shuffle(items, [&] { return words[next++]; });
  return items;
}

std::vector<std::uint64_t> RandomWords(std::size_t items, std::uint64_t seed) {
  engine::Random::Generator g(seed);
  std::vector<std::uint64_t> words(2 * items);
  for (auto& w : words) w = g.NextU64();
  return words;
}

// Picks and orders made from the words agree with the shuffle itself, ties included.
TEST(ShuffleWordsTest, PicksAndOrdersAreThoseOfTheShuffle) {
  const std::uint64_t big = ~std::uint64_t{0};
  const std::vector<std::vector<std::uint64_t>> cases = {
      {7, 1},
      {5, 0, 3, 9, 4, 2},
      {3, 2, 3, 1, 3, 1, 2, 8},  // high words tie: the low words decide
      {6, 6, 6, 6, 6, 6},        // whole keys tie: the lower item first
      {big, big, 0, big, big, 0, 0, 0},
      {1, 0, 0, big, 1, 0, 0, big},
      RandomWords(4, 1),
      RandomWords(5, 2),
      RandomWords(36, 3),
      RandomWords(64, 4),
      RandomWords(70, 5),  // longer than a mask of items
  };
  for (const auto& words : cases) {
    const std::size_t n = words.size() / 2;
    const std::vector<std::uint8_t> expected = ShuffledBy(words);
    std::vector<std::uint8_t> order(n);
    ShuffleWords::Order(words.data(), order.data(), n);
    EXPECT_EQ(order, expected) << "items " << n;
    if (n > 64) continue;
    // With the first few removed from the candidates, the next of the shuffle comes first.
    std::uint64_t candidates = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(ShuffleWords::First(words.data(), candidates, static_cast<int>(n)), expected[i])
          << "items " << n;
      candidates &= ~(std::uint64_t{1} << expected[i]);
    }
  }
}

// The settings' stream, else their source, else the process-wide source: the same words.
TEST(ShuffleWordsTest, DrawsFromTheStreamTheSourceOrTheProcessWideSource) {
  const auto expected = RandomWords(5, 11);
  const auto drawn = [](const GenerateSettings& settings) {
    std::vector<std::uint64_t> words(10);
    ShuffleWords shuffle(settings);
    shuffle.Draw(words.data(), 3);
    shuffle.Draw(words.data() + 3, 7);
    return words;
  };
  GenerateSettings streamed;
  streamed.SetShuffleStream(std::make_shared<engine::Random::Generator>(11));
  streamed.SetShuffleSource([] { return std::uint64_t{0}; });
  EXPECT_EQ(drawn(streamed), expected);

  GenerateSettings sourced;
  auto g = std::make_shared<engine::Random::Generator>(11);
  sourced.SetShuffleSource([g] { return g->NextU64(); });
  EXPECT_EQ(drawn(sourced), expected);

  auto global = std::make_shared<engine::Random::Generator>(11);
  engine::Random::SetShuffleSource([global] { return global->NextU64(); });
  EXPECT_EQ(drawn(GenerateSettings{}), expected);
  engine::Random::ResetForTest();
}

}  // namespace
}  // namespace tarvex::LevelGenerate
