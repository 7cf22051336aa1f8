#include "engine/sdl/PictureCheck.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/sdl/SvgTag.h"

namespace tarvex::engine {
namespace {

// Attributes that hold names, not numbers.
bool HoldsNames(std::string_view name) {
  return name == "id" || name == "class" || name == "href" || name == "xlink:href" ||
         name == "font-family";
}

// Every number written in an attribute value, skipping colours (#1e3900), references (url(#g))
// and words.
std::optional<std::string> CheckValue(std::string_view name, std::string_view value,
                                      std::vector<double>& numbers) {
  numbers.clear();
  std::size_t i = 0;
  while (i < value.size()) {
    char c = value[i];
    if (c == '#') {
      ++i;
      while (i < value.size() && std::isalnum(static_cast<unsigned char>(value[i]))) ++i;
    } else if (value.substr(i, 4) == "url(") {
      std::size_t close = value.find(')', i);
      i = close == std::string_view::npos ? value.size() : close + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               ((c == '.' || c == '-' || c == '+') && i + 1 < value.size() &&
                (std::isdigit(static_cast<unsigned char>(value[i + 1])) || value[i + 1] == '.'))) {
      std::string token(value.substr(i, 64));
      char* end = nullptr;
      double number = std::strtod(token.c_str(), &end);
      std::size_t used = static_cast<std::size_t>(end - token.c_str());
      if (used == 0) {
        ++i;
        continue;
      }
      if (!std::isfinite(number) || std::fabs(number) > PictureCheck::kLargest) {
        return fmt::format("{}: the number {} is out of bounds", name, token.substr(0, used));
      }
      numbers.push_back(number);
      i += used;
    } else if (std::isalpha(static_cast<unsigned char>(c)) && i + 1 < value.size() &&
               std::isalpha(static_cast<unsigned char>(value[i + 1]))) {
      // A word (a keyword or a unit); its digits are part of it.
      while (i < value.size() && SvgTag::IsNameChar(value[i])) ++i;
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PictureCheck::Problem(const std::string& svg) {
  std::vector<double> numbers;
  for (auto tag = SvgTag::Next(svg, 0); tag; tag = SvgTag::Next(svg, tag->end)) {
    for (const SvgTag::Attribute& attribute : tag->attributes) {
      // Out of a tag not well formed the rasteriser may take another name for the value
      // (`x id="1e39"` gives it x), so there every value is checked.
      if (tag->wellFormed && HoldsNames(attribute.name)) continue;
      if (auto problem = CheckValue(attribute.name, attribute.value, numbers)) return problem;
      if (attribute.name == "viewBox" && numbers.size() == 4 &&
          (numbers[2] < kSmallestBox || numbers[3] < kSmallestBox)) {
        return fmt::format("viewBox: a side smaller than {}", kSmallestBox);
      }
    }
  }
  return std::nullopt;
}

}  // namespace tarvex::engine
