/*
 * Checks how text with colour tags is cut into spans and how the tags are stripped. A table of
 * cases runs through one parameterised test, each parsed over the same opaque base colour and
 * compared span by span. Separate tests cover a translucent base and stripping.
 */
#include "engine/sdl/RichText.h"

#include <gtest/gtest.h>

namespace tarvex::engine {
namespace {

constexpr Color kBase{10, 20, 30, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<RichText::Span> spans;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoColouredSpans) {
  EXPECT_EQ(RichText::Parse(GetParam().text, kBase), GetParam().spans);
}

// The last value of a span is true for text inside a tag, even when the colour equals the base:
// #0a141eff is 10, 20, 30, 255, the same as kBase. Case names become test names, so they must be
// unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"Plain", "Level 12", {{"Level 12", kBase, false}}},
        ParseCase{"OneTag",
                  "Get <color=#ff0000>3</color> stars",
                  {{"Get ", kBase, false}, {"3", kRed, true}, {" stars", kBase, false}}},
        ParseCase{
            "UpperCaseHexWithAlpha", "<color=#0000FF80>x</color>", {{"x", {0, 0, 255, 128}, true}}},
        ParseCase{"Nested",
                  "<color=#ff0000>a<color=#0000ff>b</color>c</color>d",
                  {{"a", kRed, true}, {"b", kBlue, true}, {"c", kRed, true}, {"d", kBase, false}}},
        ParseCase{"UnclosedRunsToTheEnd", "<color=#0000ff>x", {{"x", kBlue, true}}},
        ParseCase{"UnknownTagStaysText", "<b>bold</b>", {{"<b>bold</b>", kBase, false}}},
        ParseCase{"NamedColourStaysText",
                  "<color=red>x</color>",
                  {{"<color=red>x</color>", kBase, false}}},
        ParseCase{"ShortHexStaysText", "<color=#ff00>x", {{"<color=#ff00>x", kBase, false}}},
        ParseCase{"BadHexStaysText", "<color=#gg0000>x", {{"<color=#gg0000>x", kBase, false}}},
        ParseCase{"StrayCloseStaysText", "</color>x", {{"</color>x", kBase, false}}},
        ParseCase{"LessThanSign", "a < b", {{"a < b", kBase, false}}},
        ParseCase{
            "TagInTagColourKeepsWhite", "<color=#0a141eff>same</color>", {{"same", kBase, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, TagColoursFadeWithTheText) {
  auto spans = RichText::Parse("<color=#ff000080>x</color>y", {0, 0, 0, 128});
  // Stops the test here on a wrong count, since the lines below index both spans.
  ASSERT_EQ(spans.size(), 2u);
  // The tag's alpha is scaled by the base alpha: 0x80 is 128, and 128 * 128 / 255 gives 64.
  EXPECT_EQ(spans[0].color, (Color{255, 0, 0, 64}));
  EXPECT_EQ(spans[1].color, (Color{0, 0, 0, 128}));
}

TEST(RichText, StripRemovesOnlyRealTags) {
  EXPECT_EQ(RichText::Strip("<color=#ff0000>1</color>/<b>3</b>"), "1/<b>3</b>");
}

}  // namespace
}  // namespace tarvex::engine
