#include "engine/sdl/FontLibrary.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"

namespace tarvex::engine {
namespace {

// Fonts kept open for each face. Each costs about 200 KB (its own face and shaping tables), and
// the game's texts come in some thirty sizes; past these, the least recently used one is set to
// the size asked for, which draws the same pixels as a font opened at it.
constexpr size_t kFontsPerFace = 4;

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
  for (auto& [key, pool] : fonts_) {
    for (const Sized& sized : pool) TTF_CloseFont(sized.font);
  }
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
  std::vector<Sized>& pool = fonts_[std::make_pair(used, bold)];
  ++uses_;
  for (Sized& sized : pool) {
    if (sized.pixelSize == pixelSize) {
      sized.lastUse = uses_;
      return sized.font;
    }
  }
  if (pool.size() >= kFontsPerFace) {
    Sized& oldest = *std::min_element(pool.begin(), pool.end(), [](const Sized& a, const Sized& b) {
      return a.lastUse < b.lastUse;
    });
    if (TTF_SetFontSize(oldest.font, pixelSize) != 0) {
      Log::Error("cannot size font {} to {} px: {}", face->file, pixelSize, TTF_GetError());
      return nullptr;
    }
    oldest.pixelSize = pixelSize;
    oldest.lastUse = uses_;
    return oldest.font;
  }
  TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index);
  if (!font) {
    Log::Error("cannot open font {}: {}", face->file, TTF_GetError());
    return nullptr;
  }
  if (face->syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  pool.push_back({font, pixelSize, uses_});
  return font;
}

}  // namespace tarvex::engine
