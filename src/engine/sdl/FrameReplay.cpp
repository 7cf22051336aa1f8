#include "engine/sdl/FrameReplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace tarvex::engine {

std::vector<FrameReplay*>& FrameReplay::Replays() {
  static std::vector<FrameReplay*> replays;
  return replays;
}

FrameReplay::FrameReplay() { Replays().push_back(this); }

FrameReplay::~FrameReplay() { std::erase(Replays(), this); }

void FrameReplay::NoteNewTexture(SDL_Texture* texture) {
  // A replay with nothing drawn to match (or one never drawn, as on a desktop) draws whole
  // anyway and need not keep the list.
  for (FrameReplay* replay : Replays()) {
    if (replay->drawnValid_) replay->made_.push_back(texture);
  }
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
  if (!drawnValid_ || now.cleared != last.cleared ||
      (now.cleared && std::memcmp(&now.clear, &last.clear, sizeof now.clear) != 0)) {
    return whole;
  }
  // Where each call's vertices and indices begin, for either frame.
  struct At {
    std::size_t vertex = 0, index = 0;
  };
  const auto starts = [](const Frame& f) {
    std::vector<At> out(f.calls.size() + 1);
    for (std::size_t i = 0; i < f.calls.size(); ++i) {
      out[i + 1] = {out[i].vertex + f.calls[i].vertices, out[i].index + f.calls[i].indices};
    }
    return out;
  };
  const std::vector<At> at = starts(now), was = starts(last);
  const auto same = [&](std::size_t i, std::size_t j) {
    const Call &a = now.calls[i], &b = last.calls[j];
    return a == b && std::find(made_.begin(), made_.end(), a.texture) == made_.end() &&
           std::memcmp(now.vertices.data() + at[i].vertex, last.vertices.data() + was[j].vertex,
                       a.vertices * sizeof(SDL_Vertex)) == 0 &&
           std::equal(now.indices.begin() + static_cast<std::ptrdiff_t>(at[i].index),
                      now.indices.begin() + static_cast<std::ptrdiff_t>(at[i].index + a.indices),
                      last.indices.begin() + static_cast<std::ptrdiff_t>(was[j].index));
  };
  const auto nowBounds = [&](std::size_t i) {
    return Bounds(now.vertices.data() + at[i].vertex, now.calls[i].vertices);
  };
  const auto lastBounds = [&](std::size_t j) {
    return Bounds(last.vertices.data() + was[j].vertex, last.calls[j].vertices);
  };
  // A piece that appears or goes (a hint, a spark) adds or drops calls in the middle of the
  // frame: the calls before and after it still match their own, and only those between count.
  const std::size_t n = now.calls.size(), m = last.calls.size();
  std::size_t head = 0, tail = 0;
  while (head < std::min(n, m) && same(head, head)) ++head;
  while (tail < std::min(n, m) - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  SDL_Rect changed{0, 0, 0, 0};
  if (n == m) {
    for (std::size_t i = head; i < n - tail; ++i) {
      if (!same(i, i)) changed = Union(changed, Union(nowBounds(i), lastBounds(i)));
    }
  } else {
    for (std::size_t i = head; i < n - tail; ++i) changed = Union(changed, nowBounds(i));
    for (std::size_t j = head; j < m - tail; ++j) changed = Union(changed, lastBounds(j));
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
  made_.clear();
  clipped_ = false;
  return drew;
}

}  // namespace tarvex::engine
