/*
 * Checks UTF-8 conversion both ways: valid text survives encoding and decoding, and damaged bytes
 * decode to U+FFFD while the good characters around them are kept.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

namespace tarvex::engine {
namespace {

TEST(Utf8Test, EverySequenceLengthSurvivesARoundTrip) {
  const std::u32string text = U"A\u00E9\u0E01\U0001F600";  // 1, 2, 3 and 4 bytes
  const std::string bytes = EncodeUtf8(text);
  EXPECT_EQ(bytes.size(), 1u + 2u + 3u + 4u);
  EXPECT_EQ(DecodeUtf8(bytes), text);
}

TEST(Utf8Test, DamagedBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
  };
  // Some literals are split so that the letter after a hex escape is not read as another hex
  // digit. The cut-off sequence gives one U+FFFD for each of its two bytes.
  const Case cases[] = {
      {"lone continuation byte", "a\x80" "b", U"a\uFFFDb"},
      {"sequence cut off at the end", "a\xE0\xB8", U"a\uFFFD\uFFFD"},
      {"lead byte followed by ASCII", "\xC3" "a", U"\uFFFDa"},
      {"byte that begins no sequence", "\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.name;
}

}  // namespace
}  // namespace tarvex::engine
