/*
 * Checks, from a table of screens, that the canvas keeps the screen's proportions while one side
 * is fixed, at 1080 wide or 1920 high.
 */
#include "engine/sdl/CanvasRule.h"

#include <gtest/gtest.h>

namespace tarvex::engine {
namespace {

struct CanvasCase {
  float width, height;
  Vec2 canvas;
};

class CanvasRuleTable : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasRuleTable, FollowsTheScreensProportions) {
  Vec2 canvas = CanvasRule::ForScreen(GetParam().width, GetParam().height);
  EXPECT_NEAR(canvas.x, GetParam().canvas.x, 0.5f);
  EXPECT_NEAR(canvas.y, GetParam().canvas.y, 0.5f);
}

// 720x1600 scales by 1080/720 = 1.5 to a height of 2400; 1536x2048 scales by 1920/2048 to a width
// of 1440.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasRuleTable,
    ::testing::Values(CanvasCase{1080, 2340, {1080, 2340}},  // tall phone: 1080 wide
                      CanvasCase{720, 1600, {1080, 2400}},
                      CanvasCase{1536, 2048, {1440, 1920}},  // tablet: 1920 high
                      CanvasCase{540, 960, {1080, 1920}},    // exactly 16:9 takes the second branch
                      CanvasCase{1080, 1920, {1080, 1920}},
                      CanvasCase{1920, 1080, {3413.3f, 1920}}));

// Without a height there is no ratio to follow.
TEST(CanvasRule, DegenerateScreenGivesTheDesignCanvas) {
  EXPECT_EQ(CanvasRule::ForScreen(0, 0), (Vec2{1080, 1920}));
}

}  // namespace
}  // namespace tarvex::engine
