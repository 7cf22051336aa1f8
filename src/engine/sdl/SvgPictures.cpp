#include "engine/sdl/SvgPictures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace tarvex::engine {
namespace {

constexpr int kSmallestBucket = 16;
constexpr int kLargestBucket = 4096;

// The value of attribute `name` in the text of a start tag, or nullopt.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    size_t close = tag.find(tag[i], i + 1);
    if (close == std::string::npos) return std::nullopt;
    return tag.substr(i + 1, close - i - 1);
  }
  return std::nullopt;
}

// A length attribute in user units; 0 for relative lengths ("100%") or none.
float Length(const std::string& tag, const char* name) {
  auto value = Attribute(tag, name);
  if (!value) return 0;
  char* unit = nullptr;
  float length = std::strtof(value->c_str(), &unit);
  std::string suffix(unit);
  suffix.erase(std::remove_if(suffix.begin(), suffix.end(), ::isspace), suffix.end());
  if (suffix == "%" || suffix == "em" || suffix == "ex") return 0;
  return length > 0 ? length : 0;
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
  static const std::set<std::string> kGeometry = {"x1", "y1", "x2", "y2", "cx",
                                                  "cy", "r",  "fx", "fy"};
  std::string out;
  size_t i = 0;
  while (i < tag.size()) {
    if (!std::isspace(static_cast<unsigned char>(tag[i]))) {
      out += tag[i++];
      continue;
    }
    out += tag[i++];
    size_t nameEnd = i;
    while (nameEnd < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[nameEnd])) ||
                                    tag[nameEnd] == '-' || tag[nameEnd] == ':')) {
      ++nameEnd;
    }
    std::string name = tag.substr(i, nameEnd - i);
    size_t q = nameEnd;
    while (q < tag.size() && (std::isspace(static_cast<unsigned char>(tag[q])) || tag[q] == '='))
      ++q;
    if (name.empty() || q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
    size_t close = tag.find(tag[q], q + 1);
    if (close == std::string::npos) continue;
    std::string value = tag.substr(q + 1, close - q - 1);
    out += tag.substr(i, q + 1 - i);
    if (kGeometry.count(name) && IsPlainNumber(value)) {
      out += fmt::format("{:g}%", std::strtod(value.c_str(), nullptr) * 100);
    } else {
      out += value;
    }
    out += tag[close];
    i = close + 1;
  }
  return out;
}

}  // namespace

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

void SvgPictures::SetContentRoot(std::filesystem::path root) { root_ = std::move(root); }

const std::filesystem::path& SvgPictures::ContentRoot() const {
  return root_.empty() ? Resources::ContentRoot() : root_;
}

const std::string* SvgPictures::Source(const std::string& path) {
  if (ContentRoot() != cachedRoot_) {
    sources_.clear();
    missing_.clear();
    textures_.Clear();
    cachedRoot_ = ContentRoot();
  }
  if (auto it = sources_.find(path); it != sources_.end()) return &it->second;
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
  return &sources_.emplace(path, NormaliseGradients(text.str())).first->second;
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
  const std::string* source = Source(path);
  return source ? ParseSize(*source) : Vec2{};
}

SDL_Texture* SvgPictures::Texture(SDL_Renderer* renderer, const std::string& path, float pixelWidth,
                                  float pixelHeight) {
  const std::string* source = Source(path);
  if (!source) return nullptr;
  int bucket = Bucket(std::max(pixelWidth, pixelHeight));
  std::string key = path + "#" + std::to_string(bucket);
  if (TexturePtr* cached = textures_.Find(key)) return cached->get();

  Vec2 natural = ParseSize(*source);
  if (natural.x <= 0 || natural.y <= 0)
    natural = {std::max(pixelWidth, 1.0f), std::max(pixelHeight, 1.0f)};
  float scale = static_cast<float>(bucket) / std::max(natural.x, natural.y);
  int w = std::max(1, static_cast<int>(std::lround(natural.x * scale)));
  int h = std::max(1, static_cast<int>(std::lround(natural.y * scale)));
  SDL_RWops* rw = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    missing_.insert(path);
    sources_.erase(path);
    Log::Warning("picture \"{}\" cannot be drawn: {}", path, IMG_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return textures_.Put(key, TexturePtr(texture)).get();
}

}  // namespace tarvex::engine
