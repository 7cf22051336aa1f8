/*
 * Reads one tag out of SVG text without copying it: names and values are views into the caller's
 * string. ReadInside does the work for both entry points; Next first finds the angle brackets and
 * then sets the tag's bounds, while Read is given the inside alone. Broken markup still yields a
 * tag with the attributes that could be read, and wellFormed turns false.
 */
#include "engine/sdl/SvgTag.h"

#include <algorithm>
#include <cctype>

namespace tarvex::engine {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }

bool AllSpace(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

// The tag whose inside stands from `from` to `to` of `svg`, offsets counted in `svg`.
SvgTag ReadInside(std::string_view svg, size_t from, size_t to, bool closed) {
  SvgTag tag;
  // Cutting off only the tail keeps offsets counted in svg and stops the searches below from
  // running into the next tag.
  const std::string_view text = svg.substr(0, to);
  tag.selfClosing = closed && to > from && text[to - 1] == '/';
  size_t read = from;
  while (read < to && SvgTag::IsNameChar(text[read])) ++read;
  tag.name = text.substr(from, read - from);
  // In rect width="4"/ the = at 10 gives the name from 5 to 10 and the value from 12 to 13; read
  // then moves to 14, where only the slash is left.
  for (size_t eq = text.find('=', read); eq != std::string_view::npos; eq = text.find('=', eq)) {
    size_t nameEnd = eq;
    while (nameEnd > from && IsSpace(text[nameEnd - 1])) --nameEnd;
    size_t nameStart = nameEnd;
    while (nameStart > from && SvgTag::IsNameChar(text[nameStart - 1])) --nameStart;
    const size_t open = text.find_first_of("\"'", eq);
    if (open == std::string_view::npos) {
      tag.wellFormed = false;
      break;
    }
    const size_t close = std::min(text.find(text[open], open + 1), to);
    tag.wellFormed = tag.wellFormed && nameStart < nameEnd && nameStart >= read &&
                     AllSpace(text.substr(read, nameStart - read)) &&
                     AllSpace(text.substr(eq + 1, open - eq - 1)) && close < to;
    read = std::min(close + 1, to);
    tag.attributes.push_back({text.substr(nameStart, nameEnd - nameStart),
                              text.substr(open + 1, close - open - 1), nameStart, read});
    // The next search starts at the closing quote, so an = inside a quoted value is passed over.
    eq = close;
  }
  const size_t body = tag.selfClosing ? to - 1 : to;
  tag.wellFormed =
      tag.wellFormed && closed && read <= body && AllSpace(text.substr(read, body - read));
  return tag;
}

}  // namespace

bool SvgTag::IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' ||
         c == '.';
}

std::optional<SvgTag> SvgTag::Next(std::string_view svg, size_t from) {
  const size_t open = svg.find('<', from);
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = std::min(svg.find('>', open), svg.size());
  SvgTag tag = ReadInside(svg, open + 1, close, close < svg.size());
  tag.begin = open;
  tag.end = std::min(close + 1, svg.size());
  return tag;
}

SvgTag SvgTag::Read(std::string_view inside) {
  SvgTag tag = ReadInside(inside, 0, inside.size(), true);
  tag.end = inside.size();
  return tag;
}

std::optional<SvgTag::Attribute> SvgTag::Find(std::string_view name) const {
  for (const Attribute& attribute : attributes) {
    if (attribute.name == name) return attribute;
  }
  return std::nullopt;
}

}  // namespace tarvex::engine
