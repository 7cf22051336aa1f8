/*
 * Decodes UTF-8 to code points, maps each one on its own through fixed ranges, and encodes the
 * result again. One character always becomes exactly one character, so a letter without a
 * single-character counterpart in these ranges stays unchanged.
 */
#include "localization/TextCase.h"

#include "engine/base/Utf8.h"

namespace tarvex {
namespace {

char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // 0xF7 is the division sign, which sits among the letters.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1 letters
  // The capital of ÿ lies outside Latin-1, so subtracting 32 would be wrong.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs capital and small letters side by side; the odd stretch
    // 0x139-0x148 and 0x179-0x17E puts the capital first at odd positions.
    bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // 0x101 is odd and becomes 0x100; in an odd stretch 0x13A is even and becomes 0x139.
    if (oddPairs ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
    return c;
  }
  if (c == 0x131) return U'I';                        // dotless i
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
  // Both small sigmas share one capital, so Lower turns it into the ordinary one, 0x3C3.
  if (c == 0x3C2) return 0x3A3;                       // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 32;        // Cyrillic
  // This block lies 80 from its capitals: 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0x1EA0 && c <= 0x1EF9 && c % 2 == 1) return c - 1;  // Vietnamese
  if (c == 0x1A1 || c == 0x1B0) return c - 1;         // ơ ư
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
    return c;
  }
  // The dotted capital becomes a plain i, not its neighbour 0x131.
  if (c == 0x130) return U'i';
  if (c >= 0x391 && c <= 0x3A9) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x1EA0 && c <= 0x1EF9 && c % 2 == 0) return c + 1;
  if (c == 0x1A0 || c == 0x1AF) return c + 1;
  return c;
}

}  // namespace

std::string TextCase::Upper(const std::string& utf8) {
  std::u32string s = engine::DecodeUtf8(utf8);
  for (char32_t& c : s) c = ToUpper(c);
  return engine::EncodeUtf8(s);
}

std::string TextCase::Lower(const std::string& utf8) {
  std::u32string s = engine::DecodeUtf8(utf8);
  for (char32_t& c : s) c = ToLower(c);
  return engine::EncodeUtf8(s);
}

}  // namespace tarvex
