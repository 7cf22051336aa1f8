#include "engine/sdl/FontLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/base/Log.h"
#include "engine/sdl/FontFinder.h"

namespace tarvex::engine {
namespace {

TEST(FontLibrary, FindsFamiliesAndFallsBackToTheDefaultOnce) {
  FontLibrary fonts;
  EXPECT_EQ(fonts.Get(FontLibrary::kDefaultFamily, false, 20), nullptr);  // not open yet
  std::string error;
  ASSERT_TRUE(fonts.Open(error)) << error;
  EXPECT_TRUE(fonts.Has("Noto Sans"));
  EXPECT_TRUE(fonts.Has("noto sans"));  // family names are case-insensitive
  EXPECT_FALSE(fonts.Has("No Such Family"));

  TTF_Font* bold = fonts.Get("Noto Sans", true, 20);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(std::string(TTF_FontFaceStyleName(bold)).find("Bold"), std::string::npos);
  EXPECT_EQ(fonts.Get("Noto Sans", true, 20), bold);  // opened once per size

  int warnings = 0;
  auto previous = Log::SetListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning && line.find("No Such Family") != std::string::npos) {
      ++warnings;
    }
  });
  TTF_Font* fallback = fonts.Get("No Such Family", false, 20);
  fonts.Get("No Such Family", false, 30);
  Log::SetListener(previous);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback, fonts.Get("Noto Sans", false, 20));
  EXPECT_EQ(warnings, 1);
}

// Texts come in many sizes; a few fonts per face serve them all, each set to the size asked for
// and measuring as a font opened at that size does.
TEST(FontLibrary, ManySizesShareAFewFontsThatMeasureAsOpenedAtTheirSize) {
  FontLibrary fonts;
  std::string error;
  ASSERT_TRUE(fonts.Open(error)) << error;
  const auto face = FontFinder::Find(FontLibrary::kDefaultFamily, false);
  ASSERT_TRUE(face);
  const char* text = "Slide the tiles. 0%";
  std::set<TTF_Font*> distinct;
  for (int pass = 0; pass < 2; ++pass) {
    for (int size = 12; size <= 40; size += 2) {
      TTF_Font* font = fonts.Get(FontLibrary::kDefaultFamily, false, size);
      ASSERT_NE(font, nullptr) << size;
      distinct.insert(font);
      TTF_Font* opened = TTF_OpenFontIndex(face->file.c_str(), size, face->index);
      ASSERT_NE(opened, nullptr);
      TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
      int w = 0, h = 0, openedW = 0, openedH = 0;
      TTF_SizeUTF8(font, text, &w, &h);
      TTF_SizeUTF8(opened, text, &openedW, &openedH);
      EXPECT_EQ(w, openedW) << size;
      EXPECT_EQ(h, openedH) << size;
      EXPECT_EQ(TTF_FontAscent(font), TTF_FontAscent(opened)) << size;
      EXPECT_EQ(TTF_FontLineSkip(font), TTF_FontLineSkip(opened)) << size;
      TTF_CloseFont(opened);
    }
  }
  EXPECT_LE(distinct.size(), 4u);
  // A size used again soon after is still open: the same font, not a resized one.
  TTF_Font* recent = fonts.Get(FontLibrary::kDefaultFamily, false, 40);
  EXPECT_EQ(fonts.Get(FontLibrary::kDefaultFamily, false, 38), fonts.Get(FontLibrary::kDefaultFamily, false, 38));
  EXPECT_EQ(fonts.Get(FontLibrary::kDefaultFamily, false, 40), recent);
}

// The library reads its fonts from memory; their glyphs come out as those of the font file opened
// directly, pixel for pixel, for each weight and at more sizes than it keeps open.
TEST(FontLibrary, GlyphsDrawAsTheFontFileDrawsThem) {
  FontLibrary fonts;
  std::string error;
  ASSERT_TRUE(fonts.Open(error)) << error;
  for (bool bold : {false, true}) {
    const auto face = FontFinder::Find(FontLibrary::kDefaultFamily, bold);
    ASSERT_TRUE(face);
    for (int size : {14, 23, 31, 40, 57, 14}) {
      TTF_Font* font = fonts.Get(FontLibrary::kDefaultFamily, bold, size);
      TTF_Font* opened = TTF_OpenFontIndex(face->file.c_str(), size, face->index);
      ASSERT_NE(font, nullptr);
      ASSERT_NE(opened, nullptr);
      TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
      if (face->syntheticBold) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
      SDL_Surface* a = TTF_RenderUTF8_Blended(font, "Moves 0 Level 1", {255, 255, 255, 255});
      SDL_Surface* b = TTF_RenderUTF8_Blended(opened, "Moves 0 Level 1", {255, 255, 255, 255});
      ASSERT_TRUE(a && b);
      ASSERT_EQ(a->w, b->w) << size;
      ASSERT_EQ(a->h, b->h) << size;
      bool same = true;
      for (int y = 0; y < a->h && same; ++y) {
        same = std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                           static_cast<const char*>(b->pixels) + y * b->pitch,
                           static_cast<size_t>(a->w) * 4) == 0;
      }
      EXPECT_TRUE(same) << (bold ? "bold " : "regular ") << size;
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
      TTF_CloseFont(opened);
    }
  }
}

}  // namespace
}  // namespace tarvex::engine
