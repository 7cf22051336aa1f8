/*
 * Measures text by arithmetic alone, without a font, splitting it at newlines and estimating
 * wrapped lines from the width.
 */
#include "engine/runtime/NullGraphics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tarvex::engine {

Vec2 NullGraphics::MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
  float widest = 0;
  int lines = 0;
  auto endLine = [&](int chars) {
    float w = 0.55f * style.size * static_cast<float>(chars);
    // Wrapping ignores word breaks. At size 20, 30 characters are 330 wide; with maxWidth 100 that
    // counts as 4 lines and a width of 100.
    if (maxWidth > 0 && w > maxWidth) {
      lines += static_cast<int>(std::ceil(w / maxWidth));
      w = maxWidth;
    } else {
      ++lines;
    }
    widest = std::max(widest, w);
  };
  int chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (style.richText && c == '<') {
      // Colour tags take no room.
      std::string_view rest(utf8.data() + i, utf8.size() - i);
      bool tag = rest.starts_with("<color=") || rest.starts_with("</color>");
      std::size_t close = rest.find('>');
      if (tag && close != std::string_view::npos) {
        // Lands on the '>', and the loop's own increment steps past it.
        i += close;
        continue;
      }
    }
    if (c == '\n') {
      endLine(chars);
      chars = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++chars;  // count code points, not bytes
    }
  }
  // The last line has no newline to close it, so even empty text is one line high.
  endLine(chars);
  return {widest, static_cast<float>(lines) * style.size * style.lineSpacing};
}

}  // namespace tarvex::engine
