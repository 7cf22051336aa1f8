#include "engine/sdl/FontFinder.h"

#include <filesystem>

// The page carries its fonts in /fonts, cut down by the web build to the characters the game's
// texts use; there is no fontconfig in the browser.
namespace tarvex::engine {
namespace {

struct PackedFont {
  const char* family;
  const char* regular;
  const char* bold;  // null: the regular face drawn bold
};

constexpr PackedFont kFonts[] = {
    {"Noto Sans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"Noto Sans Arabic", "NotoSansArabic-Regular.ttf", nullptr},
    {"Noto Sans Hebrew", "NotoSansHebrew-Regular.ttf", nullptr},
    {"Noto Sans Thai", "NotoSansThai-Regular.ttf", nullptr},
    {"Noto Sans CJK SC", "NotoSansCJKsc-Regular.otf", nullptr},
};

}  // namespace

std::optional<FontFace> FontFinder::Find(const std::string& family, bool bold) {
  for (const PackedFont& font : kFonts) {
    if (family != font.family) continue;
    FontFace face;
    face.file = std::string("/fonts/") + (bold && font.bold ? font.bold : font.regular);
    face.syntheticBold = bold && !font.bold;
    std::error_code ec;
    if (!std::filesystem::exists(face.file, ec)) return std::nullopt;
    return face;
  }
  return std::nullopt;
}

void FontFinder::LoadInBackground() {}  // the packed fonts need no configuration

}  // namespace tarvex::engine
