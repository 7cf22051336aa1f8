// Dashed shapes reach the rasteriser as their dashes, so they look the same on every run.
#include "engine/sdl/SvgDashes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/sdl/HeadlessBackend.h"

namespace tarvex::engine {
namespace {

using Lines = std::vector<SvgOutline::Line>;

// Each dash as [start x, start y, end x, end y, length].
std::vector<std::array<double, 5>> Ends(const Lines& dashes) {
  std::vector<std::array<double, 5>> out;
  for (const auto& d : dashes) {
    out.push_back({d.front().x, d.front().y, d.back().x, d.back().y, SvgOutline::Length(d)});
  }
  return out;
}

TEST(SvgDashes, PatternRunsAlongEachSubpath) {
  struct Case {
    const char* name;
    const char* data;
    std::vector<double> pattern;
    double offset;
    std::vector<std::array<double, 5>> expected;
  };
  const Case cases[] = {
      {"plain", "M0 0H100", {40, 20}, 0, {{0, 0, 40, 0, 40}, {60, 0, 100, 0, 40}}},
      {"offset into the dash", "M0 0H100", {40, 20}, 10, {{0, 0, 30, 0, 30}, {50, 0, 90, 0, 40}}},
      {"offset into the gap", "M0 0H100", {40, 20}, 50, {{10, 0, 50, 0, 40}, {70, 0, 100, 0, 30}}},
      {"negative offset", "M0 0H100", {40, 20}, -20, {{20, 0, 60, 0, 40}, {80, 0, 100, 0, 20}}},
      {"odd list taken twice",
       "M0 0H50",
       {10},
       0,
       {{0, 0, 10, 0, 10}, {20, 0, 30, 0, 10}, {40, 0, 50, 0, 10}}},
      {"round a corner", "M0 0H10V10", {15, 100}, 0, {{0, 0, 10, 5, 15}}},
      {"through the closing side", "M0 0H10V10H0Z", {5, 30}, 0, {{0, 0, 5, 0, 5}, {0, 5, 0, 0, 5}}},
      {"each subpath afresh", "M0 0H10M0 5H10", {6, 100}, 0, {{0, 0, 6, 0, 6}, {0, 5, 6, 5, 6}}},
      {"zero-length dashes dropped", "M0 0H10", {0, 5}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = SvgOutline::OfPath(c.data);
    ASSERT_TRUE(lines);
    auto got = Ends(SvgDashes::Dashes(*lines, c.pattern, c.offset));
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(got[i][k], c.expected[i][k], 1e-9) << i;
    }
  }
}

TEST(SvgDashes, PatternValues) {
  EXPECT_EQ(SvgDashes::Pattern("16 12"), (std::vector<double>{16, 12}));
  EXPECT_EQ(SvgDashes::Pattern(" 3px, 2,1 "), (std::vector<double>{3, 2, 1}));
  for (const char* refused : {"none", "", "10% 5", "4em"}) {
    EXPECT_FALSE(SvgDashes::Pattern(refused)) << refused;
  }
}

// The fill stays with the shape; the dashes become a path of their own with the stroke.
TEST(SvgDashes, ShapeBecomesItsFillAndADashPath) {
  const std::string svg =
      R"svg(<svg width="100" height="20"><rect id="box" x="0" y="0" width="30" height="10" )svg"
      R"svg(fill="#fff" stroke='#abc' stroke-width="2" stroke-dasharray="40 40" )svg"
      R"svg(transform="translate(1 2)"/></svg>)svg";
  EXPECT_EQ(
      SvgDashes::Cut(svg),
      R"svg(<svg width="100" height="20"><rect id="box" x="0" y="0" width="30" height="10" )svg"
      R"svg(fill="#fff" stroke-width="2" transform="translate(1 2)" stroke="none"/>)svg"
      R"svg(<path stroke="#abc" stroke-width="2" transform="translate(1 2)" fill="none" )svg"
      R"svg(d="M0 0L30 0L30 10"/></svg>)svg");
}

TEST(SvgDashes, WhatCannotBeCutStaysAsItIs) {
  for (const std::string shape : {
           R"(<path d="M0 0H10" stroke="#fff" fill="none"/>)",
           R"(<path d="M0 0H10" stroke-dasharray="none"/>)",
           R"(<path d="M0 0H10" stroke-dasharray="0 0"/>)",
           R"(<path d="M0 0H10" stroke-dasharray="4 -1"/>)",
           R"(<path d="M0 0H10" stroke-dasharray="10%"/>)",
           R"(<path d="M0 0H10" style="fill:red" stroke-dasharray="4"/>)",
           R"(<path d="M0 0 X" stroke-dasharray="4"/>)",
           R"(<g stroke-dasharray="4"><path d="M0 0H10"/></g>)",
           R"(<path d="M0 0H1000000" stroke-dasharray="0.001"/>)",
           R"(<!-- <path d="M0 0H10" stroke-dasharray="4"/> -->)",
       }) {
    const std::string svg = "<svg width=\"10\" height=\"10\">" + shape + "</svg>";
    EXPECT_EQ(SvgDashes::Cut(svg), svg);
  }
  const std::string open = R"(<path d="M0 0H10" fill="none" stroke-dasharray="4"/>)";
  EXPECT_EQ(SvgDashes::Cut(open), R"(<path fill="none" d="M0 0L4 0 M8 0L10 0"/>)");
}

// The rasteriser ends every tag at its first `>`: a shape opened inside another tag is never
// drawn, and one after a `>` in a comment is. Cut, the first would come out as a hidden fill and
// dashes drawn on their own.
TEST(SvgDashes, CutsTheShapesTheRasteriserDraws) {
  const std::string shape = R"(<path d="M0 0H10" stroke-dasharray="4"/>)";
  const std::string dashes =
      R"(<path d="M0 0H10" stroke="none"/><path fill="none" d="M0 0L4 0 M8 0L10 0"/>)";
  const std::pair<std::string, std::string> cases[] = {
      {"<![CDATA[" + shape + "]]>", "<![CDATA[" + shape + "]]>"},
      {"<g id=\"a\" " + shape + "</g>", "<g id=\"a\" " + shape + "</g>"},
      {"<!-- a > " + shape + " -->", "<!-- a > " + dashes + " -->"},
  };
  for (const auto& [svg, cut] : cases) EXPECT_EQ(SvgDashes::Cut(svg), cut) << svg;
}

// Drawn after the heap held different bytes, the guide's dashed slot comes out the same: the
// rasteriser's own dashing took the last dash's joins from memory it never wrote.
TEST(SvgDashes, DashedSlotDrawsTheSameWhateverTheHeapHeld) {
  std::vector<std::vector<Color>> frames;
  for (int fill : {0x00, 0x3f, 0x7f, 0xc3}) {
    HeadlessBackend backend;
    WindowOptions options;
    options.headless = true;
    options.contentRoot = TARVEX_CONTENT_DIR;
    std::string error;
    ASSERT_TRUE(backend.Open(options, error)) << error;
    backend.BeginFrame(Color::Black());
    // Freed blocks of the sizes the rasteriser asks for, holding `fill`.
    std::vector<void*> blocks;
    for (size_t size = 64; size <= 2048; size *= 2) {
      for (int k = 0; k < 4; ++k) {
        void* block = std::malloc(size * 40);
        std::memset(block, fill, size * 40);
        blocks.push_back(block);
      }
    }
    for (void* block : blocks) std::free(block);
    // A first draw at a new size rasterises on this thread, on the heap just filled.
    backend.GetGraphics().DrawImage("Art/Guide/dot_line_box.svg", Affine{}, {0, 0, 282, 282},
                                    Color::White());
    std::vector<Color> pixels;
    for (int y = 960 - 141; y < 960; ++y) {
      for (int x = 0; x < 141; ++x) pixels.push_back(backend.PixelAt(x, y));
    }
    frames.push_back(std::move(pixels));
  }
  for (size_t i = 1; i < frames.size(); ++i) {
    size_t differ = 0;
    for (size_t k = 0; k < frames[0].size(); ++k) differ += !(frames[i][k] == frames[0][k]);
    EXPECT_EQ(differ, 0u) << "pixels unlike the first frame's in frame " << i;
  }
}

}  // namespace
}  // namespace tarvex::engine
