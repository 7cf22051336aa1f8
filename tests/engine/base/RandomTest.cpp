/*
 * Checks the seeded number generator, alone and as the shared one behind Random's static calls,
 * and the shuffle, which draws from a source of its own. Some tests compare exact numbers or two
 * generators with equal seeds; others count many draws and check bounds and spread. Since the
 * shared generator and the shuffle source outlast a test, the fixture resets them before and after
 * each one.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace tarvex::engine {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::ResetForTest(); }
  // The shuffle sources set below refer to locals of their tests, so none may stay in place once
  // its test is over.
  void TearDown() override { Random::ResetForTest(); }
};

TEST_F(RandomTest, SameSeedGivesTheSameStream) {
  Random::Seed(42);
  std::vector<uint64_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::Global().NextU64());
  Random::Seed(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Global().NextU64(), first[i]);
  Random::Generator own(42);
  EXPECT_EQ(own.NextU64(), first[0]);
  Random::Generator other(43);
  EXPECT_NE(other.NextU64(), first[0]);
}

TEST_F(RandomTest, StreamIsPinnedAcrossPlatforms) {
  // Saved levels and replays depend on these exact numbers.
  Random::Generator g(1);
  EXPECT_EQ(g.NextU64(), 0xb3f2af6d0fc710c5ull);
  EXPECT_EQ(g.NextU64(), 0x853b559647364ceaull);
  Random::Generator h(1);
  // Pins how a range is drawn as well: one word of the stream, modulo the span of 1000.
  EXPECT_EQ(h.Range(0, 1000), static_cast<int>(0xb3f2af6d0fc710c5ull % 1000));
}

TEST_F(RandomTest, FillGivesTheWordsOfThatManyNextCalls) {
  // Both start alike. One draws word by word and the other in runs, and they must stay in step
  // through runs of different lengths, the empty one included.
  Random::Generator one(5), many(5);
  for (size_t count : {0, 1, 2, 7, 64, 3}) {
    // One word more than asked for stays 0, to show that Fill stops in time.
    std::vector<uint64_t> words(count + 1, 0);
    many.Fill(words.data(), count);
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(words[i], one.NextU64()) << count << " " << i;
    EXPECT_EQ(words[count], 0u) << "wrote past the run";
    // The stream goes on from where the run stopped.
    ASSERT_EQ(many.NextU64(), one.NextU64());
  }
}

TEST_F(RandomTest, RangesStayInBoundsAndCoverEveryValue) {
  Random::Generator g(7);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) {
    // The upper end is left out, so the values are -2 to 3, six in all. Of 60,000 draws each
    // should get about 10,000, and v + 2 gives its place in the counts.
    int v = g.Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    ++counts[v + 2];
  }
  for (int count : counts) {
    EXPECT_GT(count, 9000);
    EXPECT_LT(count, 11000);
  }
  EXPECT_EQ(g.Range(5, 5), 5);
  // An empty or reversed range gives its lower end and does not fail.
  EXPECT_EQ(g.Range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    // The span is 4294967295, too large for an int, so the range must be worked out in a wider
    // type.
    int wide = g.Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(wide, INT32_MAX);
    // Unlike the int range, the float range may reach its upper end.
    float f = g.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    double d = g.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

TEST_F(RandomTest, ValueMeanIsNearOneHalf) {
  Random::Seed(3);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) sum += Random::Value();
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST_F(RandomTest, ShuffleIsAPermutationDrivenByTheShuffleSource) {
  std::vector<int> items(20);
  std::iota(items.begin(), items.end(), 0);
  auto shuffled = items;
  Random::Generator source(9);
  // The generator is used by reference, so seeding it again with 9 restarts the order that
  // shuffles follow.
  Random::SetShuffleSource([&] { return source.NextU64(); });
  Random::Shuffle(shuffled);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
  EXPECT_NE(shuffled, items);

  auto again = items;
  source.Seed(9);
  Random::Shuffle(again);
  EXPECT_EQ(again, shuffled);

  // Seeding the numeric stream does not touch shuffles.
  Random::Seed(1);
  source.Seed(9);
  auto third = items;
  Random::Shuffle(third);
  EXPECT_EQ(third, shuffled);
}

TEST_F(RandomTest, ShuffleSortsByKey) {
  // Keys 3, 1, 2 (high word 0) put the elements in the order b, c, a.
  std::vector<uint64_t> words = {0, 3, 0, 1, 0, 2};
  size_t next = 0;
  // Each element takes two words for its key, the high one first. Three elements use up the six
  // words, and a further draw would read past the end.
  Random::SetShuffleSource([&] { return words[next++]; });
  std::vector<std::string> items = {"a", "b", "c"};
  Random::Shuffle(items);
  EXPECT_EQ(items, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(RandomTest, DefaultShuffleIsUniformEnough) {
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> v = {1, 2, 3};
    Random::Shuffle(v);
    ++seen[v];
  }
  // Three items have six orders, so each should turn up about 1000 times in 6000 shuffles.
  ASSERT_EQ(seen.size(), 6u);
  // Unseeded, so the bounds are wide (more than 10 standard deviations).
  for (const auto& entry : seen) {
    EXPECT_GT(entry.second, 700);
    EXPECT_LT(entry.second, 1300);
  }
  std::vector<int> empty;
  Random::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace tarvex::engine
