#include "engine/sdl/FontLibrary.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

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

}  // namespace
}  // namespace tarvex::engine
