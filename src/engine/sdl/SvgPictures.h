#pragma once
// Pictures are SVG files under the content root, rasterised at the pixel size they are drawn at.
// Rasters are cached per picture and size bucket (powers of two), so a picture drawn much larger
// than before is rasterised again and stays sharp. A missing picture is logged once.
#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Math.h"
#include "engine/sdl/LruCache.h"

namespace tarvex::engine {

class SvgPictures {
 public:
  // An empty root follows the game's content root (engine::Resources).
  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& ContentRoot() const;

  // The raster for drawing `path` at about `pixelWidth` × `pixelHeight`; null when missing.
  SDL_Texture* Texture(SDL_Renderer* renderer, const std::string& path, float pixelWidth,
                       float pixelHeight);
  // The width and height attributes of the picture's svg element (its viewBox when they are
  // absent or relative); zero when missing.
  Vec2 NaturalSize(const std::string& path);
  // Textures belong to one renderer; a new renderer starts with an empty cache.
  void ClearTextures() { textures_.Clear(); }

  // Reads the size from the text of an SVG document.
  static Vec2 ParseSize(const std::string& svg);
  // The rasteriser reads plain numbers in bounding-box gradients as pixels; browsers read them
  // as fractions of the shape. Writing them as percentages makes both agree.
  static std::string NormaliseGradients(std::string svg);
  // The raster's larger side for a picture drawn `pixels` wide or high.
  static int Bucket(float pixels);

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

  const std::string* Source(const std::string& path);

  std::filesystem::path root_;
  std::filesystem::path cachedRoot_;            // the root the caches below were filled from
  std::map<std::string, std::string> sources_;  // read once; absent pictures are not stored
  std::set<std::string> missing_;
  LruCache<TexturePtr> textures_{384};
};

}  // namespace tarvex::engine
