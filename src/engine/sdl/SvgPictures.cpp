#include "engine/sdl/SvgPictures.h"

#include <SDL2/SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/base/Trace.h"
#include "engine/sdl/FrameReplay.h"
#include "engine/sdl/PictureCheck.h"
#include "engine/sdl/SvgDashes.h"
#include "engine/sdl/SvgTag.h"

namespace tarvex::engine {
namespace {

constexpr int kSmallestBucket = 16;
constexpr int kLargestBucket = 4096;
// Rasters from two bands' worth of pixels up are made in bands of at least this many pixels.
constexpr long kBandPixels = 1L << 17;
constexpr long kMaxBands = 4;
// The least alpha of an edge pixel left short of covered in a picture of one opaque colour.
constexpr Uint32 kEdgeAlpha = 0xC0;
// The longest a draw waits for a raster being made on a worker.
constexpr int kRasterSecondsLimit = 10;
// An opaque middle smaller than this share of the picture, or than this many pixels, is not
// worth drawing apart from its edges.
constexpr long kInsideShare = 2;
constexpr long kSmallestInside = 1024;
// A prepared texture waits this many frames for its first draw, whatever the texture budget: the
// loading screen prepares the pictures of the screens after it, and shows for about four seconds
// (longer when the machine is busy).
constexpr long kPreparedFrames = 600;
// A drawn texture stays this many frames whatever the budget: a scale animation draws the sizes
// of its last few frames in for the next ones.
constexpr long kDrawnFrames = 5;

// The value of attribute `name` in the text of a start tag, or nullopt.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  auto attribute = SvgTag::Read(tag).Find(name);
  return attribute ? std::optional<std::string>(attribute->value) : std::nullopt;
}

// A number attribute and the unit written after it, without white space.
struct Measure {
  float value;
  std::string unit;
};
std::optional<Measure> Measured(const std::string& tag, const char* name) {
  auto value = Attribute(tag, name);
  if (!value) return std::nullopt;
  char* unit = nullptr;
  Measure m{std::strtof(value->c_str(), &unit), unit};
  m.unit.erase(std::remove_if(m.unit.begin(), m.unit.end(), ::isspace), m.unit.end());
  return m;
}

// A length attribute in user units; 0 for relative lengths ("100%") or none.
float Length(const std::string& tag, const char* name) {
  auto m = Measured(tag, name);
  if (!m || m->unit == "%" || m->unit == "em" || m->unit == "ex") return 0;
  return m->value > 0 ? m->value : 0;
}

// The four numbers of a viewBox, separated by spaces or commas.
std::optional<std::array<float, 4>> ViewBox(const std::string& tag) {
  auto value = Attribute(tag, "viewBox");
  if (!value) return std::nullopt;
  std::replace(value->begin(), value->end(), ',', ' ');
  std::array<float, 4> box{};
  std::istringstream in(*value);
  for (float& v : box) {
    if (!(in >> v)) return std::nullopt;
  }
  return box;
}

bool IsPlainNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

// Rewrites plain-number values of the gradient geometry attributes in one start tag.
std::string PercentGeometry(const std::string& tag) {
  static const std::set<std::string, std::less<>> kGeometry = {"x1", "y1", "x2", "y2", "cx",
                                                               "cy", "r",  "fx", "fy"};
  std::string out;
  size_t copied = 0;
  const SvgTag read = SvgTag::Read(tag);
  for (const SvgTag::Attribute& attribute : read.attributes) {
    const std::string value(attribute.value);
    if (!kGeometry.count(attribute.name) || !IsPlainNumber(value)) continue;
    const size_t at = static_cast<size_t>(attribute.value.data() - tag.data());
    out += tag.substr(copied, at - copied) +
           fmt::format("{:g}%", std::strtod(value.c_str(), nullptr) * 100);
    copied = at + value.size();
  }
  return out + tag.substr(copied);
}

// The start tag without attribute `name`.
std::string WithoutAttribute(std::string tag, const std::string& name) {
  while (auto attribute = SvgTag::Read(tag).Find(name))
    tag.erase(attribute->begin, attribute->end - attribute->begin);
  return tag;
}

// A plain length (no unit, or px) of the svg element, else 0.
float PlainLength(const std::string& tag, const char* name) {
  auto m = Measured(tag, name);
  return m && (m->unit.empty() || m->unit == "px") && m->value > 0 ? m->value : 0;
}

// What `w` × `h` ARGB pixels allow a draw to take for granted; `row(y)` gives a row, asked for
// top to bottom.
template <typename Rows>
SvgPictures::Look LookOfRows(int w, int h, Rows row) {
  SvgPictures::Look look;
  if (w <= 0 || h <= 0) return look;
  const Uint32 first = row(0)[0];
  bool single = true;
  // A see-through pixel `mx` columns from the nearer side and `my` rows from the nearer end rules
  // out every inset of at most mx columns together with at most my rows.
  std::vector<int> rowsNeeded(static_cast<size_t>((w + 1) / 2), 0);
  // The rasteriser can leave the last column or row of a filled picture a little short of
  // covered (in the browser's floating point); a stretched dimmer is still one colour.
  const auto alike = [first](Uint32 pixel, bool edge) {
    return pixel == first || (edge && (pixel & 0x00FFFFFF) == (first & 0x00FFFFFF) &&
                              (pixel >> 24) >= kEdgeAlpha && (first >> 24) == 0xFF);
  };
  for (int y = 0; y < h; ++y) {
    const Uint32* pixels = row(y);
    const int my = std::min(y, h - 1 - y);
    for (int x = 0; x < w; ++x) {
      single = single && alike(pixels[x], x == w - 1 || y == h - 1);
      if ((pixels[x] >> 24) == 0xFF) continue;
      int& needed = rowsNeeded[static_cast<size_t>(std::min(x, w - 1 - x))];
      needed = std::max(needed, my + 1);
    }
  }
  if (single) {
    look.single =
        Color{static_cast<std::uint8_t>(first >> 16), static_cast<std::uint8_t>(first >> 8),
              static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 24)};
  }
  // Rows an inset of `columns` needs: the most any see-through pixel at least as far in asks.
  long best = 0;
  int rows = 0;
  for (int columns = static_cast<int>(rowsNeeded.size()) - 1; columns >= 0; --columns) {
    rows = std::max(rows, rowsNeeded[static_cast<size_t>(columns)]);
    const long area = static_cast<long>(std::max(0, w - 2 * columns)) * std::max(0, h - 2 * rows);
    if (area > best) {
      best = area;
      look.inside = {columns, rows, w - 2 * columns, h - 2 * rows};
    }
  }
  look.opaque = best == static_cast<long>(w) * h;
  if (best * kInsideShare < static_cast<long>(w) * h || best < kSmallestInside) look.inside = {};
  return look;
}

}  // namespace

std::optional<std::string> SvgPictures::Band(const std::string& svg, int width, int height, int top,
                                             int rows) {
  size_t open = svg.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  size_t close = svg.find('>', open);
  if (close == std::string::npos) return std::nullopt;
  const std::string tag = svg.substr(open, close - open);
  float w = PlainLength(tag, "width"), h = PlainLength(tag, "height");
  if (w <= 0 || h <= 0 || Attribute(tag, "preserveAspectRatio")) return std::nullopt;
  std::array<float, 4> box{0, 0, w, h};
  if (Attribute(tag, "viewBox")) {
    auto view = ViewBox(tag);
    if (!view || (*view)[2] <= 0 || (*view)[3] <= 0) return std::nullopt;
    box = *view;
    if (std::fabs(box[2] / box[3] - w / h) > 1e-4f * (w / h)) return std::nullopt;
  }
  // The whole picture would be drawn at this scale, from the top left; the band is that
  // drawing moved up by `top` rows.
  const float scale = std::min(static_cast<float>(width) / w, static_cast<float>(height) / h);
  const float units = box[3] / h;  // viewBox units per length unit
  std::string rest = tag.substr(4);
  for (const char* name : {"width", "height", "viewBox"}) rest = WithoutAttribute(rest, name);
  std::string band = fmt::format(
      "<svg width=\"{:.9g}\" height=\"{:.9g}\" viewBox=\"{:.9g} {:.9g} {:.9g} {:.9g}\"{}", w,
      static_cast<float>(rows) / scale, box[0], box[1] + static_cast<float>(top) / scale * units,
      box[2], static_cast<float>(rows) / scale * units, rest);
  return svg.substr(0, open) + band + svg.substr(close);
}

std::string SvgPictures::NormaliseGradients(std::string svg) {
  for (const char* element : {"<linearGradient", "<radialGradient"}) {
    for (size_t at = svg.find(element); at != std::string::npos; at = svg.find(element, at + 1)) {
      size_t end = svg.find('>', at);
      if (end == std::string::npos) break;
      std::string tag = svg.substr(at, end - at);
      if (tag.find("userSpaceOnUse") != std::string::npos) continue;
      std::string fixed = PercentGeometry(tag);
      svg.replace(at, end - at, fixed);
    }
  }
  return svg;
}

struct SvgPictures::Raster {
  std::string path;
  std::string key;
  Source source;
  int width = 1, height = 1;
  bool ahead = false;  // prepared for a screen to come

  // Large rasters are made in bands of rows, side by side on several threads.
  struct Part {
    Source source;
    int top = 0, rows = 0;  // the rows of the whole raster this part gives
    int drawn = 0;          // the rows it is rasterised with
    bool claimed = false;
    SDL_Surface* surface = nullptr;  // its pixels ARGB words once made
  };

  ~Raster() {
    for (Part& part : parts) {
      if (part.surface) SDL_FreeSurface(part.surface);
    }
  }

  // Cuts the raster into bands when it is large and the picture allows it.
  void Split() {
    long pixels = static_cast<long>(width) * height;
    int bands = static_cast<int>(std::min<long>(kMaxBands, pixels / kBandPixels));
    // The rasteriser's own surface is the picture's size at the scale that fits the target,
    // rounded up; the bands together must make exactly that.
    Vec2 natural = ParseSize(*source);
    if (bands > 1 && natural.x > 0 && natural.y > 0) {
      float scale =
          std::min(static_cast<float>(width) / natural.x, static_cast<float>(height) / natural.y);
      wholeWidth = static_cast<int>(std::ceil(natural.x * scale));
      wholeHeight = static_cast<int>(std::ceil(natural.y * scale));
      int rows = (wholeHeight + bands - 1) / bands;
      for (int top = 0; top < wholeHeight; top += rows) {
        int kept = std::min(rows, wholeHeight - top);
        // The rasteriser leaves the last pixel of its target uncovered, so a band is drawn one
        // row taller than it keeps (except the last, whose edge is the picture's own).
        int drawn = std::min(kept + 1, wholeHeight - top);
        auto band = Band(*source, width, height, top, drawn);
        if (!band) {
          parts.clear();
          break;
        }
        parts.push_back({std::make_shared<const std::string>(std::move(*band)), top, kept, drawn});
      }
    }
    if (parts.empty()) parts.push_back({source, 0, height, height});
    unfinished = static_cast<int>(parts.size());
  }

  // Makes one part nobody has started; false when there is none.
  bool MakeOne() {
    Part* part = nullptr;
    {
      std::lock_guard lock(mutex);
      for (Part& p : parts) {
        if (!p.claimed) {
          part = &p;
          break;
        }
      }
      if (!part) return false;
      part->claimed = true;
    }
    Trace::Span span(fmt::format("picture {} rows {}+{}", key, part->top, part->rows));
    SDL_Surface* made = ForTextures(Rasterised(*part->source, width, part->drawn));
    bool last = false;
    {
      std::lock_guard lock(mutex);
      part->surface = made;
      if (!made && error.empty()) error = IMG_GetError();
      last = --unfinished == 0;
    }
    if (last) {
      const bool whole = Assemble();
      Look seen = whole ? Examined() : Look{};
      std::lock_guard lock(mutex);
      drawable = whole;
      look = seen;
      finished = true;
      done.notify_all();
    }
    return true;
  }
  // On the main thread, when the raster is needed now: makes the parts no worker has started and
  // waits for the rest.
  void Finish() {
    while (MakeOne()) {
    }
    std::unique_lock lock(mutex);
    // A worker stuck in the rasteriser must not freeze the game with it.
    done.wait_for(lock, std::chrono::seconds(kRasterSecondsLimit), [this] { return finished; });
  }
  bool IsDone() {
    std::lock_guard lock(mutex);
    return finished;
  }

  // Copies the parts into a new texture of the raster's size, each let go once copied: no joined
  // copy of a large picture is made on the way. Once finished and drawable; main thread.
  SDL_Texture* ToTexture(SDL_Renderer* renderer) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, madeWidth, madeHeight);
    if (!texture) return nullptr;
    for (Part& part : parts) {
      const int rows = std::min(part.rows, madeHeight - part.top);
      if (rows > 0) {
        const SDL_Rect band{0, part.top, madeWidth, rows};
        SDL_UpdateTexture(texture, &band, part.surface->pixels, part.surface->pitch);
      }
      SDL_FreeSurface(std::exchange(part.surface, nullptr));
    }
    return texture;
  }

  std::vector<Part> parts;  // fixed before any thread sees the raster
  std::mutex mutex;
  std::condition_variable done;
  int wholeWidth = 0, wholeHeight = 0;  // when made in bands
  int madeWidth = 0, madeHeight = 0;    // of the texture, once finished
  int unfinished = 0;
  bool finished = false;
  bool drawable = false;  // once finished: every part is made
  Look look;              // of the parts together
  std::string error;

 private:
  static SDL_Surface* Rasterised(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* made = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    return made;
  }
  // The rasteriser writes RGBA bytes; renderers keep textures as ARGB words. Reordered in place
  // (the surface's format then names what it was made as), off the main thread when a worker
  // made the raster, the pixels are only copied once more: into the texture.
  static SDL_Surface* ForTextures(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || f->Aloss || !f->Amask) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      if (!converted) return surface;
      SDL_FreeSurface(surface);
      return converted;
    }
    const Uint32 r = f->Rshift, g = f->Gshift, b = f->Bshift, a = f->Ashift;
    for (int y = 0; y < surface->h; ++y) {
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        const Uint32 p = row[x];
        row[x] = (p >> a & 0xFF) << 24 | (p >> r & 0xFF) << 16 | (p >> g & 0xFF) << 8 |
                 (p >> b & 0xFF);
      }
    }
    return surface;
  }
  // Every part is made; only the thread that made the last one gets here. Whether the parts
  // make the picture, and the texture's size: the rasteriser rounds its surface up from a scale
  // in floats, so a raster meant to be 30 px wide can come out 31 with an empty last column; cut
  // to the size asked for, it is copied without scaling.
  bool Assemble() {
    for (const Part& part : parts) {
      if (!part.surface) return false;
    }
    if (parts.size() > 1) {
      for (const Part& part : parts) {
        // A band the rasteriser sized differently cannot be joined; the whole picture is made.
        if (part.surface->w != wholeWidth || part.surface->h < part.rows) {
          SDL_Surface* whole = ForTextures(Rasterised(*source, width, height));
          if (!whole) return false;
          for (Part& p : parts) SDL_FreeSurface(p.surface);
          parts.assign(1, Part{source, 0, height, height, true, whole});
          break;
        }
      }
    }
    const SDL_Surface* first = parts.front().surface;
    madeWidth = std::min(parts.size() > 1 ? wholeWidth : first->w, width);
    madeHeight = std::min(parts.size() > 1 ? wholeHeight : first->h, height);
    return true;
  }
  Look Examined() const {
    size_t at = 0;
    return LookOfRows(madeWidth, madeHeight, [this, &at](int y) {
      while (y >= parts[at].top + parts[at].rows) ++at;
      const SDL_Surface* s = parts[at].surface;
      return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                             static_cast<ptrdiff_t>(y - parts[at].top) * s->pitch);
    });
  }
};

SvgPictures::~SvgPictures() = default;

void SvgPictures::SetContentRoot(std::filesystem::path root) { root_ = std::move(root); }

const std::filesystem::path& SvgPictures::ContentRoot() const {
  return root_.empty() ? Resources::ContentRoot() : root_;
}

SvgPictures::Source SvgPictures::Load(const std::string& path) {
  if (ContentRoot() != cachedRoot_) {
    sources_.clear();
    naturals_.clear();
    missing_.clear();
    textures_.Clear();
    rasters_.clear();
    known_.clear();
    sightings_.clear();
    lastDrawn_.clear();
    cachedRoot_ = ContentRoot();
  }
  if (auto it = sources_.find(path); it != sources_.end()) return it->second;
  if (missing_.count(path)) return nullptr;
  std::filesystem::path relative(path);
  bool inside = !relative.empty() && relative.is_relative() &&
                std::none_of(relative.begin(), relative.end(),
                             [](const std::filesystem::path& part) { return part == ".."; });
  if (!inside) {
    missing_.insert(path);
    Log::Warning("picture path \"{}\" leaves the content folder; not drawn", path);
    return nullptr;
  }
  std::ifstream in(ContentRoot() / relative, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || text.str().empty()) {
    missing_.insert(path);
    Log::Warning("picture \"{}\" not found under {}", path, ContentRoot().string());
    return nullptr;
  }
  if (auto problem = PictureCheck::Problem(text.str())) {
    missing_.insert(path);
    Log::Warning("picture \"{}\" cannot be drawn: {}", path, *problem);
    return nullptr;
  }
  auto source =
      std::make_shared<const std::string>(SvgDashes::Cut(NormaliseGradients(text.str())));
  naturals_[path] = ParseSize(*source);
  return sources_.emplace(path, std::move(source)).first->second;
}

Vec2 SvgPictures::ParseSize(const std::string& svg) {
  size_t open = svg.find("<svg");
  if (open == std::string::npos) return {};
  size_t close = svg.find('>', open);
  std::string tag =
      svg.substr(open + 4, close == std::string::npos ? std::string::npos : close - open - 4);
  Vec2 size{Length(tag, "width"), Length(tag, "height")};
  if (size.x > 0 && size.y > 0) return size;
  if (auto view = ViewBox(tag); view && (*view)[2] > 0 && (*view)[3] > 0) {
    Vec2 box{(*view)[2], (*view)[3]};
    // One given side scales the other by the box's proportions.
    if (size.x > 0 && box.x > 0) return {size.x, size.x * box.y / box.x};
    if (size.y > 0 && box.y > 0) return {size.y * box.x / box.y, size.y};
    return box;
  }
  return {};
}

int SvgPictures::Bucket(float pixels) {
  int bucket = kSmallestBucket;
  while (bucket < kLargestBucket && static_cast<float>(bucket) < pixels) bucket *= 2;
  return bucket;
}

Vec2 SvgPictures::NaturalSize(const std::string& path) {
  if (!Load(path)) return {};
  auto it = naturals_.find(path);
  return it == naturals_.end() ? Vec2{} : it->second;
}

float SvgPictures::FittedSide(const std::string& path, float pixelWidth, float pixelHeight) const {
  auto it = naturals_.find(path);
  if (it == naturals_.end() || it->second.x <= 0 || it->second.y <= 0)
    return std::max(pixelWidth, pixelHeight);
  // Worked from the side that limits, so a box of the picture's proportions gives its own side.
  const Vec2 natural = it->second;
  if (pixelWidth * natural.y <= pixelHeight * natural.x)
    return pixelWidth * std::max(1.0f, natural.y / natural.x);
  return pixelHeight * std::max(1.0f, natural.x / natural.y);
}

namespace {
// Drawn sizes in whole pixels as the software renderer takes them (it truncates), so a raster of
// that size is copied without scaling.
int Whole(float pixels) { return std::max(1, static_cast<int>(std::min(pixels, 8192.0f))); }
}  // namespace

SvgPictures::Size SvgPictures::ExactSize(float pixelWidth, float pixelHeight) {
  return {Whole(pixelWidth), Whole(pixelHeight)};
}

std::string SvgPictures::ExactKey(const std::string& path, Size size) {
  return path + "@" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string SvgPictures::BucketKey(const std::string& path, float side) {
  return path + "#" + std::to_string(Bucket(side));
}

std::shared_ptr<SvgPictures::Raster> SvgPictures::Describe(const std::string& path,
                                                           const Source& source, float pixelWidth,
                                                           float pixelHeight, bool exact) const {
  auto raster = std::make_shared<Raster>();
  raster->path = path;
  raster->source = source;
  Vec2 natural = ParseSize(*source);
  if (natural.x <= 0 || natural.y <= 0)
    natural = {std::max(pixelWidth, 1.0f), std::max(pixelHeight, 1.0f)};
  if (exact) {
    // The picture keeps its proportions: the drawn size's tighter side decides the scale.
    const Size size = ExactSize(pixelWidth, pixelHeight);
    raster->key = ExactKey(path, size);
    const float scale = std::min(static_cast<float>(size.width) / natural.x,
                                 static_cast<float>(size.height) / natural.y);
    raster->width = std::clamp(static_cast<int>(std::lround(natural.x * scale)), 1, size.width);
    raster->height = std::clamp(static_cast<int>(std::lround(natural.y * scale)), 1, size.height);
  } else {
    const float side = FittedSide(path, pixelWidth, pixelHeight);
    const int bucket = Bucket(side);
    raster->key = BucketKey(path, side);
    const float scale = static_cast<float>(bucket) / std::max(natural.x, natural.y);
    raster->width = std::max(1, static_cast<int>(std::lround(natural.x * scale)));
    raster->height = std::max(1, static_cast<int>(std::lround(natural.y * scale)));
  }
  raster->Split();
  return raster;
}

bool SvgPictures::HasTexture(const std::string& path, float pixelWidth, float pixelHeight) {
  return textures_.Peek(ExactKey(path, ExactSize(pixelWidth, pixelHeight))) != nullptr;
}

void SvgPictures::NextFrame() {
  ++frame_;
  sighted_.clear();
  handedNow_.clear();
  // Sizes not drawn on the last frame are forgotten: an animation leaves one per frame.
  for (auto it = sightings_.begin(); it != sightings_.end();) {
    it = it->second.last + 1 < frame_ ? sightings_.erase(it) : std::next(it);
  }
  // Rasters of sizes an animation passed through, or of screens left, go once over the budget.
  // Small ones stay (a looping animation's sparkles and shadows): as many as the cache holds
  // fit in the budget, and a raster remade costs about the same whatever its size.
  textures_.Trim(budget_, [this](const Cached& cached) {
    return Held(cached) || cached.bytes * kTexturesKept <= budget_;
  });
}

SDL_Texture* SvgPictures::Made(SDL_Renderer* renderer, std::shared_ptr<Raster> raster) {
  raster->Finish();
  if (!raster->IsDone()) {
    missing_.insert(raster->path);
    Log::Warning("picture \"{}\" cannot be drawn: not rasterised within {} s", raster->path,
                 kRasterSecondsLimit);
    return nullptr;
  }
  SDL_Texture* texture = Upload(renderer, *raster, false);
  if (texture) known_[raster->path][raster->key] = std::max(raster->width, raster->height);
  return texture;
}

SDL_Texture* SvgPictures::Ready(SDL_Renderer* renderer, const std::string& key, bool standIn) {
  if (Cached* cached = textures_.Find(key)) return Drawn(*cached, standIn);
  auto it = rasters_.find(key);
  if (it == rasters_.end()) return nullptr;
  std::shared_ptr<Raster> raster = std::move(it->second);
  rasters_.erase(it);
  return Made(renderer, std::move(raster));
}

SvgPictures::Near SvgPictures::Nearest(const std::string& path, const std::string& exact,
                                       int side) {
  Near near;
  auto found = known_.find(path);
  if (found == known_.end()) return near;
  auto& keys = found->second;
  for (auto it = keys.begin(); it != keys.end();) {
    if (!textures_.Peek(it->first) && !rasters_.count(it->first)) {
      it = keys.erase(it);
      continue;
    }
    const bool better =
        it->first != exact &&
        (near.side == 0 || (near.side < side ? it->second > near.side
                                             : it->second >= side && it->second < near.side));
    if (better) near = {it->first, it->second};
    ++it;
  }
  // Much too small a raster would not look sharp.
  if (near.side * 3 < side * 2) near = {};
  return near;
}

bool SvgPictures::Steady(const std::string& path, const std::string& exact) const {
  auto seen = sightings_.find(exact);
  const bool held = seen != sightings_.end() && seen->second.last + 1 >= frame_ &&
                    seen->second.first < frame_;
  auto drawn = lastDrawn_.find(path);
  const bool resized = drawn != lastDrawn_.end() && drawn->second.frame + 1 >= frame_ &&
                       drawn->second.key != exact;
  return held || !resized;
}

bool SvgPictures::Sight(const std::string& path, const std::string& exact, float pixelWidth,
                        float pixelHeight) {
  if (auto it = sighted_.find(exact); it != sighted_.end()) return it->second;
  const bool steady = Steady(path, exact);
  Sighting& seen = sightings_[exact];
  if (seen.last + 1 < frame_) seen.first = frame_;
  seen.last = frame_;
  lastDrawn_[path] = {frame_, exact};
  // Without worker threads (the browser) a raster handed to them is made at once, inside this
  // frame: a picture appearing at a new size is drawn from a near raster first, and gets its own
  // once the size holds (a star landing from many times its size never does).
  const bool workers = Tasks::HasThreads();
  if (steady && known_.count(path) && !rasters_.count(exact) && (workers || seen.first < frame_)) {
    Prepare(path, pixelWidth, pixelHeight, false);
    if (Making(exact)) handedNow_.insert(exact);
  }
  sighted_.emplace(exact, steady);
  return steady;
}

bool SvgPictures::Making(const std::string& key) const {
  auto it = rasters_.find(key);
  return it != rasters_.end() && !it->second->IsDone();
}

// Follows the choices of Texture() without drawing.
bool SvgPictures::Waits(const std::string& path, float pixelWidth, float pixelHeight) {
  if (!Load(path)) return false;
  const std::string exact = ExactKey(path, ExactSize(pixelWidth, pixelHeight));
  if (textures_.Peek(exact)) return false;
  if (rasters_.count(exact) && !handedNow_.count(exact)) return Making(exact);
  // A picture never met is made at once, as is the size bucket of an animation.
  if (!known_.count(path)) return false;
  Sight(path, exact, pixelWidth, pixelHeight);
  const Near near = Nearest(path, exact, Whole(FittedSide(path, pixelWidth, pixelHeight)));
  // Else a steady size, just handed to the workers.
  return Making(near.key.empty() ? exact : near.key);
}

SDL_Texture* SvgPictures::Texture(SDL_Renderer* renderer, const std::string& path, float pixelWidth,
                                  float pixelHeight) {
  Source source = Load(path);
  if (!source) return nullptr;
  const std::string exact = ExactKey(path, ExactSize(pixelWidth, pixelHeight));
  // A raster of exactly the drawn size, made or on its way, is drawn unscaled; one handed to the
  // workers on this very frame (asking whether the frame waits can do that) is not waited for
  // while a near raster can stand in.
  if (!handedNow_.count(exact)) {
    if (SDL_Texture* texture = Ready(renderer, exact)) return texture;
  }
  // A size held since the last frame, or a picture that was not drawn at another size on the last
  // frame, gets its own raster, made on the workers for the next frame; sizes that change every
  // frame (a scale animation) never do, and draw a near raster scaled.
  const bool met = known_.count(path) > 0;
  const bool steady = Sight(path, exact, pixelWidth, pixelHeight);
  // Meanwhile the nearest other raster made or prepared, unless it is much too small to look
  // sharp.
  if (met) {
    const Near near = Nearest(path, exact, Whole(FittedSide(path, pixelWidth, pixelHeight)));
    if (!near.key.empty()) {
      if (SDL_Texture* texture = Ready(renderer, near.key, true)) return texture;
    }
  }
  // Nothing near: a steady size is made now at its drawn size (with the workers, if it was just
  // prepared); a changing one gets a size bucket, which the next sizes of the animation share.
  if (steady) {
    if (SDL_Texture* texture = Ready(renderer, exact)) return texture;
  } else if (SDL_Texture* texture = Ready(renderer, BucketKey(path, FittedSide(path, pixelWidth, pixelHeight)))) {
    return texture;
  }
  std::shared_ptr<Raster> raster = Describe(path, source, pixelWidth, pixelHeight, steady);
  // Workers help with the bands of a large picture while this thread makes the first.
  for (size_t i = 1; i < raster->parts.size(); ++i) Tasks::Run([raster] { raster->MakeOne(); });
  return Made(renderer, std::move(raster));
}

void SvgPictures::Prepare(const std::string& path, float pixelWidth, float pixelHeight,
                          bool ahead) {
  Source source = Load(path);
  if (!source) return;
  // Only without worker threads must a picture prepared for a screen to come outlast another
  // screen's drawing it meanwhile: workers make it again as its screen opens, for less memory.
  ahead = ahead && !Tasks::HasThreads();
  const std::string key = ExactKey(path, ExactSize(pixelWidth, pixelHeight));
  if (auto it = rasters_.find(key); it != rasters_.end()) {
    it->second->ahead = it->second->ahead || ahead;
    return;
  }
  // A picture asked for again (drawn under a cover, or about to show) stays as if drawn.
  if (Cached* cached = textures_.Find(key)) {
    cached->keepUntil = std::max(cached->keepUntil, frame_ + kDrawnFrames);
    if (ahead) cached->aheadUntil = std::max(cached->aheadUntil, frame_ + kPreparedFrames);
    return;
  }
  auto raster = Describe(path, source, pixelWidth, pixelHeight, true);
  raster->ahead = ahead;
  rasters_.emplace(key, raster);
  known_[path][key] = std::max(raster->width, raster->height);
  for (size_t i = 0; i < raster->parts.size(); ++i) Tasks::Run([raster] { raster->MakeOne(); });
}

void SvgPictures::UploadPrepared(SDL_Renderer* renderer, long pixelBudget,
                                 std::chrono::microseconds timeBudget) {
  const auto until = std::chrono::steady_clock::now() + timeBudget;
  long spent = 0;
  for (auto it = rasters_.begin();
       it != rasters_.end() && spent < pixelBudget && std::chrono::steady_clock::now() < until;) {
    if (!it->second->IsDone()) {
      ++it;
      continue;
    }
    std::shared_ptr<Raster> raster = std::move(it->second);
    it = rasters_.erase(it);
    spent += static_cast<long>(raster->width) * raster->height;
    Upload(renderer, *raster, true);
  }
  // The workers' rasters were freed into their own heaps, which keep the memory; a batch of
  // pictures done, it goes back to the system. Giving pages back takes milliseconds, so a worker
  // does it.
  if (spent > 0 && rasters_.empty()) Tasks::Run([] { malloc_trim(0); });
}

SDL_Texture* SvgPictures::Drawn(Cached& cached, bool standIn) {
  // Standing in for another size, a prepared picture still waits for its own.
  cached.keepUntil =
      standIn ? std::max(cached.keepUntil, frame_ + kDrawnFrames) : frame_ + kDrawnFrames;
  return cached.texture.get();
}

SDL_Texture* SvgPictures::Upload(SDL_Renderer* renderer, Raster& raster, bool prepared) {
  if (!raster.drawable) {
    missing_.insert(raster.path);
    sources_.erase(raster.path);
    naturals_.erase(raster.path);
    Log::Warning("picture \"{}\" cannot be drawn: {}", raster.path, raster.error);
    return nullptr;
  }
  if (!renderer) return nullptr;
  SDL_Texture* texture = raster.ToTexture(renderer);
  if (!texture) return nullptr;
  FrameReplay::NoteNewTexture(texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureUserData(texture, new Look(raster.look));
  const size_t bytes = static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4;
  const long keepUntil = frame_ + (prepared ? kPreparedFrames : kDrawnFrames);
  const long aheadUntil = raster.ahead ? frame_ + kPreparedFrames : 0;
  // Past the count kept, the least recently used go first, but not those still held.
  return textures_
      .Put(raster.key, Cached{TexturePtr(texture), keepUntil, aheadUntil, bytes}, bytes,
           [this](const Cached& cached) { return Held(cached); })
      .texture.get();
}

const SvgPictures::Look* SvgPictures::LookOf(SDL_Texture* texture) {
  return texture ? static_cast<const Look*>(SDL_GetTextureUserData(texture)) : nullptr;
}

SvgPictures::Look SvgPictures::Examine(const SDL_Surface* surface) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return {};
  return LookOfRows(surface->w, surface->h, [surface](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           static_cast<ptrdiff_t>(y) * surface->pitch);
  });
}

}  // namespace tarvex::engine
