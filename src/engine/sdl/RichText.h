#pragma once
// Colour markup in texts: <color=#rrggbb> or <color=#rrggbbaa> … </color>, nestable. Anything
// else that looks like a tag, and a closing tag with nothing open, stays visible as text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace tarvex::engine {

class RichText {
 public:
  struct Span {
    std::string text;
    Color color;
    bool tagged = false;  // coloured by a tag rather than by `base`
    bool operator==(const Span&) const = default;
  };

  // Splits `utf8` into runs of one colour. Tag colours keep `base`'s alpha as a factor, so a
  // fading text fades its coloured words too.
  static std::vector<Span> Parse(std::string_view utf8, Color base);
  // The text without its tags.
  static std::string Strip(std::string_view utf8);
};

}  // namespace tarvex::engine
