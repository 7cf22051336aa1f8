/*
 * Splits text with colour tags into runs of one colour, or strips the tags. Parse jumps from one
 * '<' to the next and keeps a stack of colours with the base at the bottom: an opening tag pushes,
 * a closing tag pops, and text takes the colour on top. Strip joins the runs Parse gives, so both
 * agree on what is a tag.
 */
#include "engine/sdl/RichText.h"

#include <optional>

namespace tarvex::engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "<color=#rrggbb>" or "<color=#rrggbbaa>" at the start of `s`; returns the colour and the
// tag's length.
std::optional<std::pair<Color, size_t>> OpeningTag(std::string_view s) {
  constexpr std::string_view kHead = "<color=#";
  if (s.substr(0, kHead.size()) != kHead) return std::nullopt;
  size_t close = s.find('>', kHead.size());
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view hex = s.substr(kHead.size(), close - kHead.size());
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts opaque, so six digits leave it at 255 and eight overwrite it.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return std::pair{Color{bytes[0], bytes[1], bytes[2], bytes[3]}, close + 1};
}

constexpr std::string_view kClosing = "</color>";

}  // namespace

std::vector<RichText::Span> RichText::Parse(std::string_view utf8, Color base) {
  std::vector<Span> spans;
  std::vector<Color> stack{base};
  auto append = [&](std::string_view text) {
    if (text.empty()) return;
    bool tagged = stack.size() > 1;
    // Tagged text in the base colour still gets its own run, apart from untagged text beside it.
    if (!spans.empty() && spans.back().color == stack.back() && spans.back().tagged == tagged) {
      spans.back().text.append(text);
    } else {
      spans.push_back({std::string(text), stack.back(), tagged});
    }
  };
  size_t i = 0;
  while (i < utf8.size()) {
    size_t lt = utf8.find('<', i);
    if (lt == std::string_view::npos) {
      append(utf8.substr(i));
      break;
    }
    append(utf8.substr(i, lt - i));
    std::string_view rest = utf8.substr(lt);
    if (auto tag = OpeningTag(rest)) {
      Color c = tag->first;
      // The tag's alpha is scaled by the base's, rounded: 128 under a base of 128 gives (16384 +
      // 127) / 255 = 64. An enclosing tag's alpha plays no part.
      c.a = static_cast<std::uint8_t>((c.a * base.a + 127) / 255);
      stack.push_back(c);
      i = lt + tag->second;
    } else if (rest.substr(0, kClosing.size()) == kClosing && stack.size() > 1) {
      // The base is never popped: a closing tag with none open is kept as text.
      stack.pop_back();
      i = lt + kClosing.size();
    } else {
      // Only the '<' is taken as text, so in "<<color=#ff0000>" the second '<' still opens a tag.
      append("<");
      i = lt + 1;
    }
  }
  return spans;
}

std::string RichText::Strip(std::string_view utf8) {
  std::string out;
  for (const Span& span : Parse(utf8, Color::White())) out += span.text;
  return out;
}

}  // namespace tarvex::engine
