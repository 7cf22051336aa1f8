#pragma once
// Lays out and rasterises texts: colour tags, right-to-left runs put in display order with
// FriBidi, each run shaped by HarfBuzz (through SDL2_ttf) in the font for its script, wrapping
// at a box width. Layouts and run textures are cached with a bounded size; measuring and
// drawing share one layout, so a measured text draws exactly as wide as measured.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Graphics.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/LruCache.h"

namespace tarvex::engine {

class TextRenderer {
 public:
  struct Run {
    std::string utf8;
    std::string family;
    const char* script = "Latn";  // ISO 15924 tag for the shaper
    bool rightToLeft = false;
    int level = 0;        // bidi embedding level
    bool tagged = false;  // `color` comes from a colour tag
    Color color;
    float x = 0;  // pixels from the line's left edge
    float width = 0;
    float top = 0;  // pixels from the line's top to the run texture's top
  };
  struct Line {
    std::vector<Run> runs;  // in display order, left to right
    float width = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    int pixelSize = 0;
    bool bold = false;
    float lineAdvance = 0;  // pixels from one line's top to the next
    float width = 0;
    float height = 0;
  };

  explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

  // `maxWidth` in pixels; 0 = no wrapping.
  const Layout& Lay(const std::string& utf8, const TextStyle& style, int pixelSize, float maxWidth);
  // White glyphs of one run (tinted when drawn); null for blank runs.
  SDL_Texture* RunTexture(SDL_Renderer* renderer, const Layout& layout, const Run& run);
  // Textures belong to one renderer; a new renderer starts with an empty cache.
  void ClearTextures() { textures_.Clear(); }
  // The bytes of run textures kept once they are no longer drawn; what the last frame drew stays
  // whatever it takes.
  void SetTextureBudget(size_t bytes) { budget_ = bytes; }
  size_t TextureBytes() const { return textures_.TotalCost(); }
  // Counts frames, and forgets the run textures over the budget not drawn on the last one.
  void NextFrame();

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  struct Cached {
    TexturePtr texture;
    long drawn = 0;  // the frame it was last drawn on
  };
  class LayoutBuilder;

  TTF_Font* FontFor(const std::string& family, bool bold, int pixelSize, const char* script,
                    bool rightToLeft);
  float RunWidth(const Run& run, bool bold, int pixelSize);
  Layout Build(const std::string& utf8, const TextStyle& style, int pixelSize, float maxWidth);

  FontLibrary& fonts_;
  LruCache<Layout> layouts_{512};
  LruCache<Cached> textures_{768};
  size_t budget_ = SIZE_MAX;
  long frame_ = 0;
};

}  // namespace tarvex::engine
