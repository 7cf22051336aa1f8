// Shapes become subpaths of straight pieces.
#include "engine/sdl/SvgOutline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvex::engine {
namespace {

using Lines = std::vector<SvgOutline::Line>;

// The subpaths' corners: their first and last points, and how long each is.
struct Summary {
  double x0, y0, x1, y1, length;
};
std::vector<Summary> Summarise(const Lines& lines) {
  std::vector<Summary> out;
  for (const auto& line : lines) {
    out.push_back(
        {line.front().x, line.front().y, line.back().x, line.back().y, SvgOutline::Length(line)});
  }
  return out;
}

// `slack`: of the length, which cutting curves into chords shortens a little.
void ExpectSummary(const Lines& lines, const std::vector<Summary>& expected, double slack) {
  auto got = Summarise(lines);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x0, expected[i].x0, 1e-9);
    EXPECT_NEAR(got[i].y0, expected[i].y0, 1e-9);
    EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-9);
    EXPECT_NEAR(got[i].y1, expected[i].y1, 1e-9);
    EXPECT_NEAR(got[i].length, expected[i].length, expected[i].length * slack);
  }
}

TEST(SvgOutline, PathCommandsAbsoluteAndRelative) {
  const double quarter = M_PI * 10 / 2;  // a quarter circle of radius 10
  struct Case {
    const char* data;
    std::vector<Summary> expected;
    double slack;
  };
  const Case cases[] = {
      {"M0 0 L10 0 H20 V5", {{0, 0, 20, 5, 25}}, 1e-9},
      {"m1 1 10 0 h10 v5", {{1, 1, 21, 6, 25}}, 1e-9},  // bare pairs after m are lines
      {"M0 0H10V10H0Z", {{0, 0, 0, 0, 40}}, 1e-9},
      {"M0 0h10Zl0 5", {{0, 0, 0, 0, 20}, {0, 0, 0, 5, 5}}, 1e-9},  // a new subpath after Z
      {"M0 0L3 4M10 10L10 20", {{0, 0, 3, 4, 5}, {10, 10, 10, 20, 10}}, 1e-9},
      {"M10 0A10 10 0 0 1 0 10", {{10, 0, 0, 10, quarter}}, 1e-3},
      {"M10 0a10 10 0 1 0-10 10", {{10, 0, 0, 10, 3 * quarter}}, 1e-3},  // the long way round
      {"M0 0A1 1 0 0 1 20 0", {{0, 0, 20, 0, M_PI * 10}}, 1e-3},         // radii grown to reach
      {"M0 0C0 5.523 4.477 10 10 10", {{0, 0, 10, 10, quarter}}, 1e-3},
      {"M0 0c0 5.523 4.477 10 10 10s10-4.477 10-10", {{0, 0, 20, 0, 2 * quarter}}, 1e-3},
      {"M0 0Q0 10 10 10T20 20", {{0, 0, 20, 20, 2 * 16.23225}}, 1e-3},
      {"M0,0l1.5.5-1.5.5", {{0, 0, 0, 1, 2 * std::hypot(1.5, 0.5)}}, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    auto lines = SvgOutline::OfPath(c.data);
    ASSERT_TRUE(lines);
    ExpectSummary(*lines, c.expected, c.slack);
  }
}

TEST(SvgOutline, MalformedPathDataIsRefused) {
  for (const char* data : {"L0 0", "M0", "M0 0 X1 1", "M0 0 A1 1 0 2 0 3 3", "M0 0 C1 1 2"}) {
    EXPECT_FALSE(SvgOutline::OfPath(data)) << data;
  }
}

// Each shape traces the path it stands for, from where that path starts.
TEST(SvgOutline, BasicShapesStartWhereTheirPathsDo) {
  using Attributes = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    Attributes attributes;
    Summary expected;
  };
  const double round = 4 * (20 - 8) + 2 * M_PI * 4;
  const Case cases[] = {
      {"rect", {{"x", "1"}, {"y", "2"}, {"width", "20"}, {"height", "20"}}, {1, 2, 1, 2, 80}},
      {"rect",
       {{"x", "1"}, {"y", "2"}, {"width", "20"}, {"height", "20"}, {"rx", "4"}},
       {5, 2, 5, 2, round}},
      {"rect", {{"width", "20px"}, {"height", "20"}, {"ry", "30"}}, {10, 0, 10, 0, M_PI * 20}},
      {"circle", {{"cx", "5"}, {"cy", "5"}, {"r", "5"}}, {10, 5, 10, 5, M_PI * 10}},
      {"ellipse", {{"rx", "5"}, {"ry", "5"}}, {5, 0, 5, 0, M_PI * 10}},
      {"line", {{"x1", "1"}, {"y1", "1"}, {"x2", "4"}, {"y2", "5"}}, {1, 1, 4, 5, 5}},
      {"polyline", {{"points", "0,0 3,4 3,10"}}, {0, 0, 3, 10, 11}},
      {"polygon", {{"points", "0,0 3,4 3,10"}}, {0, 0, 0, 0, 11 + std::hypot(3, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = SvgOutline::OfElement(c.name, c.attributes);
    ASSERT_TRUE(lines);
    ExpectSummary(*lines, {c.expected}, 1e-3);
  }
  EXPECT_FALSE(SvgOutline::OfElement("rect", {{"width", "50%"}, {"height", "20"}}));
  EXPECT_FALSE(SvgOutline::OfElement("circle", {{"r", "0"}}));
  EXPECT_FALSE(SvgOutline::OfElement("g", {}));
}

// Curves are cut finely enough to stay round when the art is drawn many times its size.
TEST(SvgOutline, CurvesStayCloseToTheirShape) {
  auto lines = SvgOutline::OfPath("M22 0A22 22 0 0 1 0 22");
  ASSERT_TRUE(lines);
  ASSERT_GT(lines->front().size(), 10u);
  for (const auto& p : lines->front()) EXPECT_NEAR(std::hypot(p.x, p.y), 22, 1e-9);
  const auto& line = lines->front();
  for (size_t i = 1; i < line.size(); ++i) {
    const double mx = (line[i - 1].x + line[i].x) / 2, my = (line[i - 1].y + line[i].y) / 2;
    EXPECT_GT(std::hypot(mx, my), 22 - 0.01);
  }
}

}  // namespace
}  // namespace tarvex::engine
