// Tags are read as the rasteriser reads them, so what is checked and cut is what gets drawn.
#include "engine/sdl/SvgTag.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvex::engine {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Leaves out the positions so that a table row can list plain pairs. A vector keeps order and
// repeated names, both of which the cases check.
Pairs PairsOf(const SvgTag& tag) {
  Pairs out;
  for (const auto& attribute : tag.attributes) out.emplace_back(attribute.name, attribute.value);
  return out;
}

// A tag runs from `<` to the first `>`, even inside quotes or a comment. In `<rect title="a>b"
// x="1"/>` it ends after the a, so title is "a" and the rest is left as text. Malformed input
// still yields a tag with whatever could be read, and wellFormed tells the caller not to rely on
// it.
TEST(SvgTag, FirstTagOfADocument) {
  struct Case {
    const char* why;
    std::string svg;
    // Empty for anything that opens no element: end tags, declarations, doctypes, comments and
    // CDATA.
    std::string name;
    Pairs attributes;
    // The two are independent: a comment that ends at an inner `/>` is self-closing but not well
    // formed, and a plain `<g>` is the reverse.
    bool selfClosing, wellFormed;
    std::string after;  // what follows the tag
  };
  // The malformed rows pin down how reading recovers. In `x=1 y="2"` the name x waits for a quoted
  // value and takes "2", swallowing y; in `x y="2"` the x has no = and is skipped, so y keeps its
  // value.
  const Case cases[] = {
      {"double quotes", R"(<rect x="1" y="2"/>)", "rect", {{"x", "1"}, {"y", "2"}}, true, true, ""},
      {"single quotes, the other kind inside",
       R"(<text id='say "hi"' class="it's">)",
       "text",
       {{"id", R"(say "hi")"}, {"class", "it's"}},
       false,
       true,
       ""},
      {"white space around names, = and values",
       "<rect\n\tx = \"1\"\r\n y=\t'2' />",
       "rect",
       {{"x", "1"}, {"y", "2"}},
       true,
       true,
       ""},
      {"attributes written together",
       R"(<rect x="1"y="2"/>)",
       "rect",
       {{"x", "1"}, {"y", "2"}},
       true,
       true,
       ""},
      {"names with : - . _",
       R"(<use xlink:href="#a" stroke-dasharray="4 2" data.v_1="x"/>)",
       "use",
       {{"xlink:href", "#a"}, {"stroke-dasharray", "4 2"}, {"data.v_1", "x"}},
       true,
       true,
       ""},
      {"repeated names kept in order",
       R"(<rect x="1" x="2"/>)",
       "rect",
       {{"x", "1"}, {"x", "2"}},
       true,
       true,
       ""},
      {"an open tag", "<g><path/></g>", "g", {}, false, true, "<path/></g>"},
      {"an end tag", "</g></svg>", "", {}, false, false, "</svg>"},
      {"the xml declaration",
       R"(<?xml version="1.0" encoding="UTF-8"?><svg>)",
       "",
       {{"version", "1.0"}, {"encoding", "UTF-8"}},
       false,
       false,
       "<svg>"},
      {"a doctype",
       R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN"><svg>)",
       "",
       {},
       false,
       false,
       "<svg>"},
      {"a comment holding a tag ends at that tag's >",
       R"(<!-- <path d="M0 0"/> -->)",
       "",
       {{"d", "M0 0"}},
       true,
       false,
       " -->"},
      {"a comment ends at its first >, and the tag after it stands alone",
       R"(<!-- a > <path d="M0 0"/> -->)",
       "",
       {},
       false,
       false,
       R"( <path d="M0 0"/> -->)"},
      {"a < inside CDATA opens no tag", "<![CDATA[ x<y ]]><g/>", "", {}, false, false, "<g/>"},
      {"a > inside a quoted value ends the tag",
       R"(<rect title="a>b" x="1"/>)",
       "rect",
       {{"title", "a"}},
       false,
       false,
       R"(b" x="1"/>)"},
      {"an unterminated tag runs to the end",
       R"(<rect x="1")",
       "rect",
       {{"x", "1"}},
       false,
       false,
       ""},
      {"an unterminated value runs to the tag's end",
       R"(<rect x="1 y='2'><g/>)",
       "rect",
       {{"x", "1 y='2'"}},
       false,
       false,
       "<g/>"},
      {"a value without quotes takes the next quoted one",
       R"(<rect x=1 y="2"/>)",
       "rect",
       {{"x", "2"}},
       true,
       false,
       ""},
      {"a name written onto the element's",
       R"(<rectx="1"/>)",
       "rectx",
       {{"rectx", "1"}},
       true,
       false,
       ""},
      {"junk between attributes",
       R"(<rect x="1" $ y="2"/>)",
       "rect",
       {{"x", "1"}, {"y", "2"}},
       true,
       false,
       ""},
      {"a name with no =", R"(<rect x y="2"/>)", "rect", {{"y", "2"}}, true, false, ""},
      {"an = with no quoted value", "<rect x= y>", "rect", {}, false, false, ""},
      {"junk after the attributes", R"(<rect x="1" y/>)", "rect", {{"x", "1"}}, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto tag = SvgTag::Next(c.svg, 0);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->begin, 0u);
    EXPECT_EQ(tag->name, c.name);
    EXPECT_EQ(PairsOf(*tag), c.attributes);
    EXPECT_EQ(tag->selfClosing, c.selfClosing);
    EXPECT_EQ(tag->wellFormed, c.wellFormed);
    // `end` is one past the `>`, or the text's length for an unterminated tag, where substr gives
    // an empty string instead of throwing.
    EXPECT_EQ(c.svg.substr(tag->end), c.after);
  }
}

// The places given are where the dash cutting splices its shapes in and the size lookup cuts
// attributes out.
TEST(SvgTag, PlacesAreInTheTextRead) {
  // The leading letter and the newline between tags make the offsets differ from zero and show
  // that text outside tags is skipped. The svg tag spans 1 to 18, and its width attribute 6 to 17.
  const std::string svg = "a<svg width = '5'>\n<rect  x=\"1\" y='2'/><g>";
  struct Seen {
    std::string tag;
    std::vector<std::string> attributes;
  };
  std::vector<Seen> seen;
  // Each search resumes at the end of the last tag, so the loop moves forward and stops when no
  // further `<` opens one.
  for (auto tag = SvgTag::Next(svg, 0); tag; tag = SvgTag::Next(svg, tag->end)) {
    Seen one{svg.substr(tag->begin, tag->end - tag->begin), {}};
    for (const auto& attribute : tag->attributes) {
      // The span runs from the name's first letter through the closing quote. It takes in the
      // spaces around the = but not those before the name.
      one.attributes.push_back(svg.substr(attribute.begin, attribute.end - attribute.begin));
    }
    seen.push_back(one);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].tag, "<svg width = '5'>");
  EXPECT_EQ(seen[0].attributes, (std::vector<std::string>{"width = '5'"}));
  EXPECT_EQ(seen[1].tag, "<rect  x=\"1\" y='2'/>");
  EXPECT_EQ(seen[1].attributes, (std::vector<std::string>{"x=\"1\"", "y='2'"}));
  EXPECT_EQ(seen[2].tag, "<g>");

  // Read takes the inside of a tag, without `<` or an element name, and its positions count from
  // the start of that text: the first width spans 1 to 10.
  const std::string inside = R"( width="5" stroke-width="2" width="6")";
  const SvgTag read = SvgTag::Read(inside);
  // Find matches whole names and returns the first of repeated ones, so neither stroke-width nor
  // the later width="6" is taken.
  auto width = read.Find("width");
  ASSERT_TRUE(width);
  EXPECT_EQ(width->value, "5");
  EXPECT_EQ(inside.substr(width->begin, width->end - width->begin), R"(width="5")");
  EXPECT_EQ(read.Find("stroke-width")->value, "2");
  EXPECT_FALSE(read.Find("height"));
  // A repeated name does not make a tag malformed.
  EXPECT_TRUE(read.wellFormed);
}

}  // namespace
}  // namespace tarvex::engine
