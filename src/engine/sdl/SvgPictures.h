#pragma once
// Pictures are SVG files under the content root, rasterised at the whole-pixel size they are drawn
// at and cached by that size, so a frame copies them unscaled (the software renderer's scaled
// blend is several times slower). A new size gets a raster of its own, made on the workers while
// the nearest raster made is drawn scaled for a frame; a size that changes every frame (a scale
// animation) keeps drawing the nearest raster, or a raster of its size bucket (powers of two), so
// animating never rasterises on every frame.
// A missing picture is logged once.
//
// Rasterising is slow (a full-screen picture takes over 10 ms), so pictures can be prepared ahead
// of their first draw: they are rasterised on worker tasks, and the main thread turns a bounded
// amount of finished rasters into textures each frame. A picture drawn before its raster is ready
// still draws on that frame: the draw waits for a raster already being made, or makes it itself.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/base/Math.h"
#include "engine/sdl/LruCache.h"

namespace tarvex::engine {

class SvgPictures {
 public:
  SvgPictures() = default;
  SvgPictures(const SvgPictures&) = delete;
  SvgPictures& operator=(const SvgPictures&) = delete;
  ~SvgPictures();

  // An empty root follows the game's content root (engine::Resources).
  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& ContentRoot() const;

  // The raster for drawing `path` at about `pixelWidth` × `pixelHeight`; null when missing.
  SDL_Texture* Texture(SDL_Renderer* renderer, const std::string& path, float pixelWidth,
                       float pixelHeight);
  // Whether drawing `path` at about that size now would wait for a raster the workers are
  // making, or make one on this thread that they can make instead (then handed to them).
  bool Waits(const std::string& path, float pixelWidth, float pixelHeight);
  // Starts rasterising `path` for drawing at about that size on a worker, unless it is cached or
  // already on its way. `ahead`: for a screen or dialog still to come, which it waits for as a
  // prepared texture does, drawn meanwhile by another or not; otherwise (drawn under a cover) a
  // cached texture stays as if drawn.
  void Prepare(const std::string& path, float pixelWidth, float pixelHeight, bool ahead = true);
  // Turns finished rasters into textures, up to about `pixelBudget` pixels or until `timeBudget`
  // has passed (a busy machine makes each upload slower); main thread.
  void UploadPrepared(SDL_Renderer* renderer, long pixelBudget,
                      std::chrono::microseconds timeBudget);
  // How many prepared rasters are not textures yet.
  size_t PreparedPending() const { return rasters_.size(); }
  // Whether a texture for `path` at that size is cached.
  bool HasTexture(const std::string& path, float pixelWidth, float pixelHeight);
  // Counts frames, so that a size drawn on two frames running is told from an animation's.
  void NextFrame();

  // The width and height attributes of the picture's svg element (its viewBox when they are
  // absent or relative); zero when missing.
  Vec2 NaturalSize(const std::string& path);
  // What the pixels of a texture made here allow a draw to take for granted.
  struct Look {
    bool opaque = false;          // every pixel is fully opaque
    std::optional<Color> single;  // every pixel is this colour
    // Opaque pixels, inset by the same amount from the left and right edges and by the same from
    // the top and bottom (so a tile's rounded corners stay outside); empty when too small to pay.
    SDL_Rect inside{0, 0, 0, 0};
  };
  // Null for a texture not made here.
  static const Look* LookOf(SDL_Texture* texture);
  // The look of an ARGB8888 surface.
  static Look Examine(const SDL_Surface* surface);

  // Textures belong to one renderer; a new renderer starts with an empty cache.
  void ClearTextures() { textures_.Clear(); }
  // The bytes of textures kept once they are no longer drawn; what the last few frames drew, and
  // prepared ones not drawn yet, stay whatever they take.
  void SetTextureBudget(size_t bytes) { budget_ = bytes; }
  size_t TextureBytes() const { return textures_.TotalCost(); }

  // Reads the size from the text of an SVG document.
  static Vec2 ParseSize(const std::string& svg);
  // The rasteriser reads plain numbers in bounding-box gradients as pixels; browsers read them
  // as fractions of the shape. Writing them as percentages makes both agree.
  static std::string NormaliseGradients(std::string svg);
  // The document that draws rows [top, top + rows) of the picture rasterised at width × height,
  // so that a large raster can be made in bands side by side; nullopt when the picture's size
  // is not plain enough to cut.
  static std::optional<std::string> Band(const std::string& svg, int width, int height, int top,
                                         int rows);
  // The raster's larger side for a picture drawn `pixels` wide or high.
  static int Bucket(float pixels);

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const {
      delete static_cast<Look*>(SDL_GetTextureUserData(t));
      SDL_DestroyTexture(t);
    }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  struct Cached {
    TexturePtr texture;
    long keepUntil = 0;   // the last frame it stays for over the budget
    long aheadUntil = 0;  // the same, for a screen to come that it was prepared for
    size_t bytes = 0;
  };
  // Whether a texture stays whatever the budget.
  bool Held(const Cached& cached) const {
    return cached.keepUntil >= frame_ || cached.aheadUntil >= frame_;
  }
  struct Raster;  // one picture at one size, shared with the worker making it

  using Source = std::shared_ptr<const std::string>;
  Source Load(const std::string& path);
  struct Size {
    int width, height;
  };
  static Size ExactSize(float pixelWidth, float pixelHeight);
  static std::string ExactKey(const std::string& path, Size size);
  static std::string BucketKey(const std::string& path, float side);
  // The larger side of the raster `path` gets for a box of that size: it keeps its proportions,
  // so a box of other proportions asks for no more than its tighter side allows.
  float FittedSide(const std::string& path, float pixelWidth, float pixelHeight) const;
  // The cache key and raster size of `path` drawn at that size (`exact`), or at its bucket's.
  std::shared_ptr<Raster> Describe(const std::string& path, const Source& source, float pixelWidth,
                                   float pixelHeight, bool exact) const;
  // Whether a size of `path` is held since the last frame, or the picture was not drawn at
  // another size on the last frame: such a size gets a raster of its own.
  bool Steady(const std::string& path, const std::string& exact) const;
  // Notes that `path` is drawn at the size of `exact` on this frame, once a frame, and hands a
  // steady size of a picture met before to the workers. Whether the size is steady.
  bool Sight(const std::string& path, const std::string& exact, float pixelWidth,
             float pixelHeight);
  // Whether `key` is prepared and still being made.
  bool Making(const std::string& key) const;
  // The nearest other raster of `path` made or prepared for drawing `side` pixels wide or high;
  // no key when none is near enough.
  struct Near {
    std::string key;
    int side = 0;
  };
  Near Nearest(const std::string& path, const std::string& exact, int side);
  // The texture of `key` if cached, or made now from its prepared raster; else null. `standIn`:
  // drawn for another size.
  SDL_Texture* Ready(SDL_Renderer* renderer, const std::string& key, bool standIn = false);
  // Finishes the raster on this thread (with the workers) and makes it a texture.
  SDL_Texture* Made(SDL_Renderer* renderer, std::shared_ptr<Raster> raster);
  // `prepared`: made ahead of its first draw, rather than for a draw now.
  SDL_Texture* Upload(SDL_Renderer* renderer, Raster& raster, bool prepared);
  SDL_Texture* Drawn(Cached& cached, bool standIn);

  std::filesystem::path root_;
  std::filesystem::path cachedRoot_;       // the root the caches below were filled from
  std::map<std::string, Source> sources_;  // read once; absent pictures are not stored
  std::map<std::string, Vec2> naturals_;   // of the pictures in sources_
  std::set<std::string> missing_;
  static constexpr size_t kTexturesKept = 384;
  LruCache<Cached> textures_{kTexturesKept};
  size_t budget_ = SIZE_MAX;
  std::map<std::string, std::shared_ptr<Raster>> rasters_;  // prepared, not yet textures
  // Per picture, the keys of its rasters made or prepared and their larger sides (some may have
  // left the texture cache since).
  std::map<std::string, std::map<std::string, int>> known_;
  // The frames an exact size was first and last drawn on, in the run up to now.
  struct Sighting {
    long first = 0, last = -2;
  };
  std::map<std::string, Sighting> sightings_;
  // Per picture, the frame and exact size it was last drawn at.
  struct LastDrawn {
    long frame = -2;
    std::string key;
  };
  std::map<std::string, LastDrawn> lastDrawn_;
  std::map<std::string, bool> sighted_;  // the exact sizes drawn on this frame, and if steady
  std::set<std::string> handedNow_;      // exact sizes handed to the workers on this frame
  long frame_ = 0;
};

}  // namespace tarvex::engine
