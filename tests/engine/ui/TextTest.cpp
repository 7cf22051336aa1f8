#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RecordingGraphics.h"

namespace tarvex::engine {
namespace {

using testing::RecordingGraphics;

TEST(TextTest, BestFitPicksTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    Vec2 box;
    float min, max;
    float expected;
  };
  // Width needed = 0.5 * size * characters; height = size.
  const Case cases[] = {
      {"abcd", {200, 100}, 10, 80, 80},                // fits at the maximum
      {"abcdefghij", {200, 100}, 10, 80, 40},          // 0.5 * 40 * 10 = 200
      {"abcdefghij", {199, 100}, 10, 80, 39},          // one unit less
      {"abcd", {400, 30}, 10, 80, 30},                 // height limits
      {"abcdefghijklmnopqrst", {50, 50}, 10, 80, 10},  // even the minimum overflows: minimum
      {"<color=#ff0000>ab</color>cd", {200, 100}, 10, 200, 100},  // tags take no room
  };
  for (const auto& c : cases) {
    RecordingGraphics g;
    Text text("T", c.text);
    text.SetSize(c.box);
    text.SetBestFit(true, c.min, c.max);
    EXPECT_EQ(text.FontSizeUsed(g), c.expected) << c.text << " in " << c.box.x << "x" << c.box.y;
  }
}

// Each size measured opens a font in the real renderer, so a text whose width follows its size
// is fitted with a handful of measurements, not a search over the whole range.
TEST(TextTest, BestFitMeasuresFewSizes) {
  for (float width : {200.0f, 199.0f, 37.0f, 400.0f}) {
    RecordingGraphics g;
    Text text("T", "abcdefghij");
    text.SetSize({width, 100});
    text.SetBestFit(true, 1, 300);
    float size = text.FontSizeUsed(g);
    EXPECT_EQ(size, std::floor(width / 5)) << width;
    EXPECT_LE(g.measureCount, 3) << width;
  }
}

TEST(TextTest, BestFitWithWrappingUsesLines) {
  RecordingGraphics g;
  Text text("T", "abcdefghijklmnopqrst");  // 20 characters
  TextStyle style;
  style.wrap = true;
  text.SetStyle(style);
  text.SetSize({100, 100});
  text.SetBestFit(true, 5, 100);
  // Wrapped, the height decides: the chosen size fits and one more does not.
  const float size = text.FontSizeUsed(g);
  const Vec2 need = g.MeasureText(
      text.String(),
      [&] {
        TextStyle s = style;
        s.size = size;
        return s;
      }(),
      100);
  EXPECT_LE(need.y, 100);
  TextStyle bigger = style;
  bigger.size = size + 1;
  EXPECT_GT(g.MeasureText(text.String(), bigger, 100).y, 100);
}

TEST(TextTest, DrawUsesTheFittedSizeAndRemeasuresOnlyOnChange) {
  RecordingGraphics g;
  Text text("T", "abcdefghij");
  text.SetSize({200, 100});
  text.SetBestFit(true, 10, 80);
  text.SetColor({10, 20, 30, 200});
  text.Render(g, Affine{}, 0.5f);
  ASSERT_EQ(g.Of("text").size(), 1u);
  EXPECT_EQ(g.Of("text")[0].size, 40);
  EXPECT_EQ(g.Of("text")[0].color, (Color{10, 20, 30, 100}));
  const int measured = g.measureCount;
  text.Render(g, Affine{}, 1.0f);
  EXPECT_EQ(g.measureCount, measured);
  text.SetString("abcde");
  EXPECT_EQ(text.FontSizeUsed(g), 80);
  text.SetSize({100, 100});
  EXPECT_EQ(text.FontSizeUsed(g), 40);
}

TEST(TextTest, WithoutBestFitTheStyleSizeIsUsed) {
  RecordingGraphics g;
  Text text("T", "abcdefghij");
  text.SetFontSize(30);
  text.SetSize({10, 10});
  EXPECT_EQ(text.FontSizeUsed(g), 30);
  EXPECT_EQ(text.PreferredWidth(g), 150);
  EXPECT_EQ(text.PreferredHeight(g), 30);
}

TEST(TextTest, EmptyOrInvisibleTextDrawsNothing) {
  RecordingGraphics g;
  Text empty("T", "");
  empty.Render(g, Affine{}, 1);
  Text clear("T", "x");
  clear.SetColor(Color::Clear());
  clear.Render(g, Affine{}, 1);
  EXPECT_TRUE(g.calls.empty());
}

TEST(TextTest, AShadowIsDrawnFirstOffsetAndFadedWithTheText) {
  RecordingGraphics g;
  Text text("T", "x");
  text.SetColor(Color::White());
  text.SetShadow({0, 0, 0, 200}, {0, -4});
  text.Render(g, Affine{}, 0.5f);
  ASSERT_EQ(g.calls.size(), 2u);
  EXPECT_EQ(g.calls[0].color.a, 100);
  EXPECT_EQ(g.calls[0].color.r, 0);
  EXPECT_FLOAT_EQ(g.calls[0].canvas.y, g.calls[1].canvas.y - 4);
  EXPECT_EQ(g.calls[1].color.r, 255);
  text.SetShadow(Color::Clear());
  g.calls.clear();
  text.Render(g, Affine{}, 1);
  EXPECT_EQ(g.calls.size(), 1u);
}

// A panel growing in lays its texts out at its settled size; settled, nothing is asked.
TEST(TextTest, TextsUnderAScaleAwayFromRestAreLaidOutAtTheRestSize) {
  RecordingGraphics g;
  Node panel("Panel");
  panel.SetScaleAtRest(1.0f);
  Text* text = panel.Create<Text>("T", "x");
  text->SetColor(Color::White());
  panel.SetLocalScale(0.8f);
  panel.Render(g, Affine{}, 1);
  ASSERT_EQ(g.calls.size(), 3u);
  EXPECT_EQ(g.calls[0].kind, "layout scale");
  EXPECT_FLOAT_EQ(g.calls[0].size, 1.25f);
  EXPECT_EQ(g.calls[1].kind, "text");
  EXPECT_EQ(g.calls[2].kind, "layout scale end");
  g.calls.clear();
  panel.SetLocalScale(1.0f);
  panel.Render(g, Affine{}, 1);
  ASSERT_EQ(g.calls.size(), 1u);
  EXPECT_EQ(g.calls[0].kind, "text");
}

}  // namespace
}  // namespace tarvex::engine
