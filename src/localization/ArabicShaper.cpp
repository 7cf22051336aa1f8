/*
 * Shapes a line through FriBidi in one pass: decode the UTF-8, drop the vowel marks, reorder and
 * join, remove the fill characters, encode again.
 */
#include "localization/ArabicShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace tarvex {
namespace {

bool IsVowelMark(FriBidiChar c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

}  // namespace

std::string ArabicShaper::Shape(const std::string& line) {
  if (line.empty()) return line;
  // A code point takes at least one byte in UTF-8, so the byte count bounds the buffer.
  std::vector<FriBidiChar> logical(line.size() + 1);
  const FriBidiStrIndex n = fribidi_charset_to_unicode(
      FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()),
      logical.data());
  logical.resize(static_cast<std::size_t>(n));
  std::erase_if(logical, IsVowelMark);
  // A line of nothing but vowel marks ends here as an empty string.
  if (logical.empty()) return {};
  std::vector<FriBidiChar> visual(logical.size() + 1);
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  // log2vis reorders and applies Arabic joining and ligatures.
  if (!fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                       visual.data(), nullptr, nullptr, nullptr))
    return line;
  // Joining leaves a placeholder for each letter folded into a ligature; it takes no room.
  std::vector<FriBidiChar> shown;
  shown.reserve(logical.size());
  for (std::size_t i = 0; i < logical.size(); ++i) {
    if (visual[i] != FRIBIDI_CHAR_FILL) shown.push_back(visual[i]);
  }
  // UTF-8 needs at most four bytes for a code point; the extra one holds the terminator FriBidi
  // writes, and the resize cuts it off.
  std::string out(shown.size() * 4 + 1, '\0');
  const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
      FRIBIDI_CHAR_SET_UTF8, shown.data(), static_cast<FriBidiStrIndex>(shown.size()), out.data());
  out.resize(static_cast<std::size_t>(bytes));
  return out;
}

}  // namespace tarvex
