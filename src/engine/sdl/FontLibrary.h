#pragma once
// Fonts by family name (found by FontFinder), opened with SDL2_ttf at the pixel sizes asked for.
// The game needs Noto Sans (regular and bold); the Arabic, Thai and CJK families serve as
// fallbacks for their scripts where installed.
//
// Font files are mapped into memory, so a glyph met for the first time is read from the mapping
// rather than by a seek and a read of the file (laying out a text at a new size loads each of its
// glyphs; through the file that was most of a millisecond per text).
#include <SDL2/SDL_ttf.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/FontFinder.h"

namespace tarvex::engine {

class FontLibrary {
 public:
  static constexpr const char* kDefaultFamily = "Noto Sans";

  FontLibrary() = default;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  // Initialises SDL2_ttf and checks that the required fonts are installed; the error names the
  // Debian package to install. A script's missing font is reported when Has() first asks for it.
  bool Open(std::string& error);

  // The font of `family` at `pixelSize`, or the default family when `family` is not installed
  // (logged once). Null only before Open succeeded. Valid until the next Get, which may set the
  // same font to another size.
  TTF_Font* Get(const std::string& family, bool bold, int pixelSize);
  bool Has(const std::string& family);

 private:
  using Face = FontFace;
  const Face* Lookup(const std::string& family, bool bold);
  TTF_Font* OpenFont(const Face& face, int pixelSize);

  // A font file mapped read-only, for as long as a font opened from it lives.
  struct Mapping {
    const void* data = nullptr;
    size_t size = 0;
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping();
  };
  // Null where the file cannot be mapped; the font is then read from the file.
  const Mapping* Mapped(const std::string& file);

  bool open_ = false;
  std::map<std::pair<std::string, bool>, std::optional<Face>> faces_;
  // By file; the fonts read from a mapping are closed (by the destructor) before it goes.
  std::map<std::string, std::unique_ptr<Mapping>> mappings_;
  struct Sized {
    TTF_Font* font;
    int pixelSize;
    unsigned long lastUse;
  };
  // By family and weight: a few fonts, each at the size it was last asked for.
  std::map<std::pair<std::string, bool>, std::vector<Sized>> fonts_;
  unsigned long uses_ = 0;
  std::set<std::string> missingLogged_;
  std::set<std::string> scriptsReported_;
};

}  // namespace tarvex::engine
