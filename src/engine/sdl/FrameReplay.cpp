#include "engine/sdl/FrameReplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tarvex::engine {

std::uint64_t& FrameReplay::TexturesMade() {
  static std::uint64_t made = 0;
  return made;
}

bool FrameReplay::Call::operator==(const Call& o) const {
  return texture == o.texture && blend == o.blend && clipped == o.clipped &&
         (!clipped ||
          (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h)) &&
         vertices == o.vertices && indices == o.indices;
}

void FrameReplay::Frame::Reset() {
  cleared = false;
  calls.clear();
  vertices.clear();
  indices.clear();
}

void FrameReplay::Clear(SDL_Color color) {
  frame_.Reset();
  frame_.cleared = true;
  frame_.clear = color;
}

void FrameReplay::Clip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void FrameReplay::Add(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                      const std::vector<int>& indices) {
  Call call;
  call.texture = texture;
  if (texture) SDL_GetTextureBlendMode(texture, &call.blend);
  call.clipped = clipped_;
  call.clip = clip_;
  call.vertices = vertices.size();
  call.indices = indices.size();
  frame_.calls.push_back(call);
  frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
  frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
}

namespace {

// The pixels a call's triangles can touch, a pixel wider on each side.
SDL_Rect Bounds(const SDL_Vertex* vertices, std::size_t count) {
  if (count == 0) return {0, 0, 0, 0};
  float left = vertices[0].position.x, right = left;
  float top = vertices[0].position.y, bottom = top;
  for (std::size_t i = 1; i < count; ++i) {
    left = std::min(left, vertices[i].position.x);
    right = std::max(right, vertices[i].position.x);
    top = std::min(top, vertices[i].position.y);
    bottom = std::max(bottom, vertices[i].position.y);
  }
  const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
  return {x, y, static_cast<int>(std::ceil(right)) + 1 - x,
          static_cast<int>(std::ceil(bottom)) + 1 - y};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (SDL_RectEmpty(&a)) return b;
  if (SDL_RectEmpty(&b)) return a;
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

}  // namespace

SDL_Rect FrameReplay::Changed(int width, int height) const {
  const SDL_Rect whole{0, 0, width, height};
  const Frame &now = frame_, &last = drawn_;
  if (!drawnValid_ || now.textures != last.textures || now.cleared != last.cleared ||
      (now.cleared && std::memcmp(&now.clear, &last.clear, sizeof now.clear) != 0) ||
      now.calls.size() != last.calls.size()) {
    return whole;
  }
  SDL_Rect changed{0, 0, 0, 0};
  std::size_t vertex = 0, index = 0, lastVertex = 0, lastIndex = 0;
  for (std::size_t i = 0; i < now.calls.size(); ++i) {
    const Call &call = now.calls[i], &was = last.calls[i];
    const bool same =
        call == was &&
        std::memcmp(now.vertices.data() + vertex, last.vertices.data() + lastVertex,
                    call.vertices * sizeof(SDL_Vertex)) == 0 &&
        std::equal(now.indices.begin() + static_cast<std::ptrdiff_t>(index),
                   now.indices.begin() + static_cast<std::ptrdiff_t>(index + call.indices),
                   last.indices.begin() + static_cast<std::ptrdiff_t>(lastIndex));
    if (!same) {
      changed = Union(changed, Union(Bounds(now.vertices.data() + vertex, call.vertices),
                                     Bounds(last.vertices.data() + lastVertex, was.vertices)));
    }
    vertex += call.vertices;
    index += call.indices;
    lastVertex += was.vertices;
    lastIndex += was.indices;
  }
  SDL_Rect part{0, 0, 0, 0};
  if (!SDL_IntersectRect(&changed, &whole, &part)) return {0, 0, 0, 0};
  // Past about half the target, clipping saves little and one pass is simpler.
  if (2L * part.w * part.h > 1L * width * height) return whole;
  return part;
}

void FrameReplay::Replay(SDL_Renderer* renderer, const SDL_Rect& part, bool whole) const {
  if (frame_.cleared) {
    SDL_SetRenderDrawColor(renderer, frame_.clear.r, frame_.clear.g, frame_.clear.b,
                           frame_.clear.a);
    if (whole) {
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_RenderClear(renderer);
    } else {
      // SDL_RenderClear ignores the clip; a fill that replaces the pixels clears the part.
      SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
      SDL_GetRenderDrawBlendMode(renderer, &blend);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_RenderSetClipRect(renderer, &part);
      SDL_RenderFillRect(renderer, &part);
      SDL_SetRenderDrawBlendMode(renderer, blend);
    }
  }
  std::size_t vertex = 0, index = 0;
  for (const Call& call : frame_.calls) {
    SDL_Rect clip = part;
    bool visible = true;
    if (call.clipped && whole) {
      clip = call.clip;
    } else if (call.clipped) {
      visible = SDL_IntersectRect(&call.clip, &part, &clip) == SDL_TRUE;
    }
    if (visible) {
      SDL_RenderSetClipRect(renderer, whole && !call.clipped ? nullptr : &clip);
      if (call.texture) SDL_SetTextureBlendMode(call.texture, call.blend);
      SDL_RenderGeometry(renderer, call.texture, frame_.vertices.data() + vertex,
                         static_cast<int>(call.vertices), frame_.indices.data() + index,
                         static_cast<int>(call.indices));
    }
    vertex += call.vertices;
    index += call.indices;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

bool FrameReplay::Draw(SDL_Renderer* renderer) {
  frame_.textures = TexturesMade();
  bool drew = false;
  if (renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const SDL_Rect part = Changed(width, height);
    drew = !SDL_RectEmpty(&part);
    if (drew) Replay(renderer, part, part.w == width && part.h == height);
  }
  std::swap(frame_, drawn_);
  drawnValid_ = renderer != nullptr;
  frame_.Reset();
  clipped_ = false;
  return drew;
}

}  // namespace tarvex::engine
