/*
 * Checks a weighted pick that walks a list, adding up weights until the sum reaches a draw between
 * 0 and 1 scaled by the total. Passing the draw in makes the boundaries exact, while the overload
 * without it takes its draw from the seeded engine generator.
 */
#include "rules/MathUtility.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/FreshGame.h"

namespace tarvex::Corvane {
namespace {

TEST(MathUtilityTest, PicksTheFirstEntryWhoseRunningWeightReachesTheDraw) {
  const std::vector<std::pair<std::string, float>> list = {
      {"zero", 0}, {"a", 1}, {"b", 2}, {"c", 1}};  // total 4
  struct Case {
    float r;
    const char* picked;
  };
  // With a total of 4, r = 0.26 scales to 1.04, just past a's running weight of 1, so b wins; b's
  // running weight of 3 holds up to r = 0.75.
  const Case cases[] = {
      {0.0f, "a"},   // weight-0 entries never win, even at r = 0
      {0.25f, "a"},  // 1 <= 1: the boundary belongs to the earlier entry
      {0.26f, "b"}, {0.75f, "b"}, {0.76f, "c"}, {1.0f, "c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtility::GetRandomValueWithWeight(list, c.r), c.picked) << c.r;
  }
}

TEST(MathUtilityTest, NoPositiveWeightGivesTheDefaultValue) {
  EXPECT_EQ(MathUtility::GetRandomValueWithWeight<int>({{5, 0.0f}, {7, 0.0f}}, 0.5f), 0);
  EXPECT_EQ(MathUtility::GetRandomValueWithWeight<std::string>({}, 0.5f), "");
}

TEST(MathUtilityTest, SeededDrawsAreRepeatableAndFollowTheWeights) {
  testing::FreshGame game;
  const std::vector<std::pair<char, float>> list = {{'x', 1}, {'y', 3}};
  auto draw = [&] {
    std::string out;
    std::map<char, int> counts;
    for (int i = 0; i < 4000; ++i) {
      char c = MathUtility::GetRandomValueWithWeight(list);
      ++counts[c];
      // The first 32 picks are kept in order, since equal counts alone would not prove an equal
      // sequence.
      if (i < 32) out += c;
    }
    return std::make_pair(out, counts);
  };
  engine::Random::Seed(42);
  auto first = draw();
  engine::Random::Seed(42);
  auto second = draw();
  EXPECT_EQ(first.first, second.first);
  EXPECT_NEAR(first.second['y'] / 4000.0, 0.75, 0.04);
}

}  // namespace
}  // namespace tarvex::Corvane
