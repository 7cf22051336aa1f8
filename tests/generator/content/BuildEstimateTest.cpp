#include "generator/content/BuildEstimate.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvex::LevelGenerate {
namespace {

// Ten cheap 4x4 levels first, then ten dear 6x6 ones, as the catalogue's plan runs.
std::vector<CatalogueEntry> Plan() {
  std::vector<CatalogueEntry> plan(20);
  for (std::size_t i = 0; i < plan.size(); ++i) plan[i].size = i < 10 ? 4 : 6;
  return plan;
}

TEST(BuildEstimate, NothingMeasuredNothingToSay) {
  EXPECT_FALSE(BuildEstimate(Plan(), 2).SecondsLeft());
}

TEST(BuildEstimate, TheTimeLeftComesFromTheCostOfEachBoardSize) {
  BuildEstimate estimate(Plan(), 2);
  for (std::size_t i = 0; i < 10; ++i) estimate.Finished(i, 1.0);
  // Half the levels are done in 10 s of work, but the 6x6 half costs far more than the first.
  const double grown = BuildEstimate::kGrowthPerSize * BuildEstimate::kGrowthPerSize;
  EXPECT_DOUBLE_EQ(*estimate.SecondsLeft(), 10 * grown / 2);
  // Once a 6x6 level is measured, the rest of them cost what it did.
  estimate.Finished(10, 30.0);
  EXPECT_DOUBLE_EQ(*estimate.SecondsLeft(), 9 * 30.0 / 2);
  estimate.Finished(10, 1000.0);  // reported twice: counted once
  EXPECT_DOUBLE_EQ(*estimate.SecondsLeft(), 9 * 30.0 / 2);
}

TEST(BuildEstimate, AnUnmeasuredSizeGrowsAsTheMeasuredOnesDo) {
  std::vector<CatalogueEntry> plan(3);
  plan[0].size = 3;
  plan[1].size = 4;
  plan[2].size = 5;
  BuildEstimate estimate(plan, 1);
  estimate.Finished(0, 1.0);
  estimate.Finished(1, 3.0);
  EXPECT_DOUBLE_EQ(*estimate.SecondsLeft(), 9.0) << "three times dearer per size step";
}

}  // namespace
}  // namespace tarvex::LevelGenerate
