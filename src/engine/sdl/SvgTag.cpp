#include "engine/sdl/SvgTag.h"

#include <algorithm>
#include <cctype>

namespace tarvex::engine {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }

bool AllSpace(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

}  // namespace

bool SvgTag::IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' ||
         c == '.';
}

std::optional<SvgTag> SvgTag::Next(std::string_view svg, size_t from) {
  const size_t open = svg.find('<', from);
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos)
    return SvgTag(svg, open + 1, svg.size(), open, svg.size(), false);
  return SvgTag(svg, open + 1, close, open, close + 1, true);
}

SvgTag::SvgTag(std::string_view svg, size_t from, size_t to, size_t begin, size_t end, bool closed)
    : begin_(begin), end_(end), selfClosing_(closed && to > from && svg[to - 1] == '/') {
  const std::string_view text = svg.substr(0, to);
  size_t i = from;
  while (i < to && IsNameChar(text[i])) ++i;
  name_ = text.substr(from, i - from);
  // Each `=` is an attribute's: the name just before it, the first quoted value after it. Only
  // white space may stand between them, and around the attributes, for the tag to be well formed.
  size_t read = i;
  for (size_t eq = text.find('=', i); eq != std::string_view::npos; eq = text.find('=', eq)) {
    size_t nameEnd = eq;
    while (nameEnd > from && IsSpace(text[nameEnd - 1])) --nameEnd;
    size_t nameStart = nameEnd;
    while (nameStart > from && IsNameChar(text[nameStart - 1])) --nameStart;
    const size_t open = text.find_first_of("\"'", eq);
    if (open == std::string_view::npos) {
      wellFormed_ = false;
      break;
    }
    const size_t close = std::min(text.find(text[open], open + 1), to);
    wellFormed_ = wellFormed_ && nameStart < nameEnd && nameStart >= read &&
                  AllSpace(text.substr(read, nameStart - read)) &&
                  AllSpace(text.substr(eq + 1, open - eq - 1)) && close < to;
    read = std::min(close + 1, to);
    attributes_.push_back({text.substr(nameStart, nameEnd - nameStart),
                           text.substr(open + 1, close - open - 1), nameStart, read});
    eq = close;
  }
  const size_t body = selfClosing_ ? to - 1 : to;
  wellFormed_ = wellFormed_ && closed && read <= body && AllSpace(text.substr(read, body - read));
}

std::optional<SvgTag::Attribute> SvgTag::Find(std::string_view name) const {
  auto it = std::find_if(attributes_.begin(), attributes_.end(),
                         [name](const Attribute& attribute) { return attribute.name == name; });
  if (it == attributes_.end()) return std::nullopt;
  return *it;
}

}  // namespace tarvex::engine
