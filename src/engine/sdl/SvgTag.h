#pragma once
// One tag of an SVG document, read as the rasteriser reads it: it opens at `<` and ends at the
// next `>`, even one inside a quoted value or a comment. An attribute's value is the first quoted
// text after its `=`, to the matching quote or the tag's end; its name is the one just before the
// `=`, which is the rasteriser's too when the tag is well formed.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvex::engine {

struct SvgTag {
  struct Attribute {
    // Views of the text read, which outlives the tag.
    std::string_view name, value;
    // The name's first character and one past the closing quote, in the text read.
    size_t begin = 0, end = 0;
  };

  // The characters of element and attribute names.
  static bool IsNameChar(char c);
  // The tag opened by the first `<` at or after `from`; nullopt when none is.
  static std::optional<SvgTag> Next(std::string_view svg, size_t from);
  // `inside` read as the text between a tag's `<` and its `>`.
  static SvgTag Read(std::string_view inside);
  // The first attribute named `name`.
  std::optional<Attribute> Find(std::string_view name) const;

  // The `<` and one past the `>` (the document's end when the tag is never closed).
  size_t begin = 0, end = 0;
  // The name characters after `<`: empty for end tags, comments and declarations.
  std::string_view name;
  bool selfClosing = false;
  // Closed, and nothing in it but its name and attributes, each a name, `=` and a value in
  // closed quotes, with only white space around them.
  bool wellFormed = true;
  // In the order written, names repeated as they are.
  std::vector<Attribute> attributes;
};

}  // namespace tarvex::engine
