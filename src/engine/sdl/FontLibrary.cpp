#include "engine/sdl/FontLibrary.h"

#include <memory>

#include "engine/base/Log.h"

namespace tarvex::engine {
namespace {

// Fonts kept open at once; text at many sizes (animated scales) would otherwise pile up.
constexpr size_t kMaxOpenFonts = 48;

struct ScriptFont {
  const char* family;
  const char* package;
  LogLevel level;  // the game reads well without CJK, less so without Arabic or Thai
};
constexpr ScriptFont kScriptFonts[] = {
    {"Noto Sans Arabic", "fonts-noto-core", LogLevel::Warning},
    {"Noto Sans Thai", "fonts-noto-core", LogLevel::Warning},
    {"Noto Sans CJK SC", "fonts-noto-cjk", LogLevel::Info},
};

}  // namespace

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (open_) TTF_Quit();
}

bool FontLibrary::Open(std::string& error) {
  if (!open_) {
    if (TTF_Init() != 0) {
      error = std::string("cannot start the font renderer: ") + TTF_GetError();
      return false;
    }
    open_ = true;
  }
  for (bool bold : {false, true}) {
    if (!Lookup(kDefaultFamily, bold)) {
      error = fmt::format(
          "the font \"{}{}\" is not installed; install the Debian package fonts-noto-core",
          kDefaultFamily, bold ? " Bold" : "");
      return false;
    }
  }
  return true;
}

const FontLibrary::Face* FontLibrary::Lookup(const std::string& family, bool bold) {
  auto key = std::make_pair(family, bold);
  auto it = faces_.find(key);
  if (it == faces_.end()) it = faces_.emplace(key, FontFinder::Find(family, bold)).first;
  return it->second ? &*it->second : nullptr;
}

bool FontLibrary::Has(const std::string& family) {
  if (Lookup(family, false)) return true;
  // The scripts' fonts are looked for when a text first needs one, not at start.
  for (const ScriptFont& font : kScriptFonts) {
    if (family == font.family && scriptsReported_.insert(family).second) {
      Log::Write(font.level, fmt::format("font \"{}\" is not installed (Debian package {})",
                                         family, font.package));
    }
  }
  return false;
}

TTF_Font* FontLibrary::Get(const std::string& family, bool bold, int pixelSize) {
  if (!open_) return nullptr;
  const Face* face = Lookup(family, bold);
  std::string used = family;
  if (!face) {
    if (missingLogged_.insert(family).second) {
      Log::Warning("font \"{}\" is not installed; using {}", family, kDefaultFamily);
    }
    used = kDefaultFamily;
    face = Lookup(used, bold);
    if (!face) return nullptr;
  }
  auto key = std::make_tuple(used, bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxOpenFonts) {
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index);
  if (!font) {
    Log::Error("cannot open font {}: {}", face->file, TTF_GetError());
    return nullptr;
  }
  if (face->syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(key, font);
  return font;
}

}  // namespace tarvex::engine
