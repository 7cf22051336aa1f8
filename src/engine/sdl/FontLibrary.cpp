/*
 * Hands out fonts by family, weight and pixel size, keeping a small pool open for each family and
 * weight. Get resolves the family through Lookup, which remembers FontFinder's answers, then
 * reuses a font of that size, resizes the least recently used one or opens another. OpenFont reads
 * from a shared mapping of the file where there is one. Open must succeed before Get returns
 * fonts.
 */
#include "engine/sdl/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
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
  // Fonts are closed before TTF_Quit, and before the mappings they read from, which go with the
  // members after this body.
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
  // Both weights are required, so a missing bold fails here and not at the first bold text.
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
  // A family that is not found is stored as nullopt, so fontconfig is asked once for each family
  // and weight.
  if (it == faces_.end()) it = faces_.emplace(key, FontFinder::Find(family, bold)).first;
  // The pointer stays good as faces_ grows, since a map does not move its entries.
  return it->second ? &*it->second : nullptr;
}

bool FontLibrary::Has(const std::string& family) {
  if (Lookup(family, false)) return true;
  // The scripts' fonts are looked for when a text first needs one, not at start.
  for (const ScriptFont& font : kScriptFonts) {
    // The insert succeeds only the first time, which keeps the message to one for each family.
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
  // Keyed by the family really used, so texts that fell back share the default family's fonts.
  std::vector<Sized>& pool = fonts_[std::make_pair(used, bold)];
  // A running count serves as the clock for lastUse; the smallest value marks the font idle
  // longest.
  ++uses_;
  for (Sized& sized : pool) {
    if (sized.pixelSize == pixelSize) {
      sized.lastUse = uses_;
      return sized.font;
    }
  }
  // With sizes 20, 24, 28 and 32 open and 20 used longest ago, asking for 36 resizes that font. A
  // caller still holding its pointer then draws at 36.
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
  TTF_Font* font = OpenFont(*face, pixelSize);
  if (!font) {
    Log::Error("cannot open font {}: {}", face->file, TTF_GetError());
    return nullptr;
  }
  // Style and hinting are set once, when the font is opened and before it joins the pool.
  if (face->syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  pool.push_back({font, pixelSize, uses_});
  return font;
}

FontLibrary::Mapping::~Mapping() {
#ifndef __EMSCRIPTEN__
  if (data) munmap(const_cast<void*>(data), size);
#endif
}

const FontLibrary::Mapping* FontLibrary::Mapped(const std::string& file) {
  auto it = mappings_.find(file);
  if (it != mappings_.end()) return it->second.get();
  std::unique_ptr<Mapping> mapping;
#ifndef __EMSCRIPTEN__
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // An empty file cannot be mapped, and SDL_RWFromConstMem takes the size as an int, hence the
  // upper limit.
  if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
    void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      mapping = std::make_unique<Mapping>();
      mapping->data = data;
      mapping->size = static_cast<size_t>(info.st_size);
    }
  }
  // The mapping stays valid after its descriptor is closed.
  if (fd >= 0) close(fd);
#endif
  // A failure is stored as null, so the file is not tried again and OpenFont goes by its path.
  return mappings_.emplace(file, std::move(mapping)).first->second.get();
}

TTF_Font* FontLibrary::OpenFont(const Face& face, int pixelSize) {
  const Mapping* mapping = Mapped(face.file);
  if (!mapping) return TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  // The reader points into the mapping without copying it, so the mapping must outlive the font.
  SDL_RWops* rw = SDL_RWFromConstMem(mapping->data, static_cast<int>(mapping->size));
  if (!rw) return nullptr;
  // The font closes its reader with it.
  return TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index);
}

}  // namespace tarvex::engine
