#pragma once
// One tag of an SVG document read as the rasteriser reads it: a tag opens at `<` and ends at the
// next `>`, even one inside a quoted value or a comment, and an attribute is the name written
// before an `=` with the quoted value after it. What the picture check passes and the dash
// cutting rewrites is then what will be drawn.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvex::engine {

class SvgTag {
 public:
  struct Attribute {
    std::string_view name;
    // Between its quotes; an unclosed one runs to the tag's end.
    std::string_view value;
    // The name's first character and one past the closing quote, as offsets in the text read.
    size_t begin = 0, end = 0;
  };

  // The characters of element and attribute names.
  static bool IsNameChar(char c);
  // The tag opened by the first `<` at or after `from`; nullopt when none is.
  static std::optional<SvgTag> Next(std::string_view svg, size_t from);
  // `inside` read as the text between a tag's `<` and its `>`.
  explicit SvgTag(std::string_view inside)
      : SvgTag(inside, 0, inside.size(), 0, inside.size(), true) {}

  // The `<` and one past the `>` (the document's end when the tag is never closed).
  size_t Begin() const { return begin_; }
  size_t End() const { return end_; }
  // The name characters after `<`: empty for end tags, comments and declarations.
  std::string_view Name() const { return name_; }
  bool SelfClosing() const { return selfClosing_; }
  // The tag is closed, and holds nothing but its name and attributes, each a name, `=` and a
  // value in closed quotes, with only white space around them.
  bool WellFormed() const { return wellFormed_; }
  // In the order written, names repeated as they are.
  const std::vector<Attribute>& Attributes() const { return attributes_; }
  // The first attribute named `name`.
  std::optional<Attribute> Find(std::string_view name) const;

 private:
  // The tag standing from `begin` to `end` of `svg`, with its inside from `from` to `to`.
  SvgTag(std::string_view svg, size_t from, size_t to, size_t begin, size_t end, bool closed);

  size_t begin_, end_;
  std::string_view name_;
  bool selfClosing_;
  bool wellFormed_ = true;
  std::vector<Attribute> attributes_;
};

}  // namespace tarvex::engine
