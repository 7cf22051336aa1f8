#pragma once
// Fonts by family name (found by FontFinder), opened with SDL2_ttf at the pixel sizes asked for.
// The game needs Noto Sans (regular and bold); the Arabic, Thai and CJK families serve as
// fallbacks for their scripts where installed.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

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
  // (logged once). Null only before Open succeeded.
  TTF_Font* Get(const std::string& family, bool bold, int pixelSize);
  bool Has(const std::string& family);

 private:
  using Face = FontFace;
  const Face* Lookup(const std::string& family, bool bold);

  bool open_ = false;
  std::map<std::pair<std::string, bool>, std::optional<Face>> faces_;
  std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts_;
  std::set<std::string> missingLogged_;
  std::set<std::string> scriptsReported_;
};

}  // namespace tarvex::engine
