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

FrameReplay::~FrameReplay() {
  DropStill();
  std::erase(Replays(), this);
}

void FrameReplay::Forget() {
  drawnValid_ = false;
  lastHead_ = 0;
  DropStill();
}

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

// A channel of `colour` under a dimmer of `dim` at `alpha`, as blending gives it.
Uint8 Through(Uint8 colour, Uint8 dim, Uint8 alpha) {
  return static_cast<Uint8>((colour * (255 - alpha) + dim * alpha + 127) / 255);
}

// The least leading calls worth keeping: one alone is a copy already.
constexpr std::size_t kLeastStillCalls = 2;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (SDL_RectEmpty(&a)) return b;
  if (SDL_RectEmpty(&b)) return a;
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

}  // namespace

SDL_Rect FrameReplay::Changed(int width, int height, std::size_t& head) const {
  const SDL_Rect whole{0, 0, width, height};
  const Frame &now = frame_, &last = drawn_;
  head = 0;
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
  std::size_t tail = 0;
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

bool FrameReplay::FindDimmer(std::size_t from, int width, int height, Dimmer& dimmer) const {
  std::size_t vertex = 0, index = 0;
  for (std::size_t i = 0; i < from; ++i) {
    vertex += frame_.calls[i].vertices;
    index += frame_.calls[i].indices;
  }
  for (std::size_t i = from; i < frame_.calls.size(); ++i) {
    const Call& call = frame_.calls[i];
    // A picture under the dimmer cannot be seen through it by tinting.
    if (call.texture) return false;
    const SDL_Vertex* v = frame_.vertices.data() + vertex;
    const int* q = frame_.indices.data() + index;
    vertex += call.vertices;
    index += call.indices;
    if (call.clipped || call.vertices != 4 || call.indices != 6) continue;
    const auto sameColour = [&](const SDL_Vertex& a) {
      return std::memcmp(&a.color, &v[0].color, sizeof a.color) == 0;
    };
    if (v[0].color.a == 0 || !std::all_of(v, v + 4, sameColour)) continue;
    // An upright rectangle over the whole target: corners in turn, halved along 0-2.
    const auto differ = [&](int a, int b) {
      return (v[a].position.x != v[b].position.x) + (v[a].position.y != v[b].position.y);
    };
    const bool rectangle = differ(0, 1) == 1 && differ(1, 2) == 1 && differ(2, 3) == 1 &&
                           differ(3, 0) == 1 && differ(0, 2) == 2;
    const bool halves = q[0] == 0 && q[1] == 1 && q[2] == 2 && q[3] == 0 && q[4] == 2 && q[5] == 3;
    // Every pixel's centre inside.
    const auto [left, right] = std::minmax({v[0].position.x, v[2].position.x});
    const auto [top, bottom] = std::minmax({v[0].position.y, v[2].position.y});
    const bool covers = left < 0.5f && top < 0.5f && right > static_cast<float>(width) - 0.5f &&
                        bottom > static_cast<float>(height) - 0.5f;
    if (rectangle && halves && covers) {
      dimmer = {i, v[0].color};
      return true;
    }
  }
  return false;
}

void FrameReplay::KeepStill(SDL_Renderer* renderer, std::size_t calls, int width, int height) {
  // Every pixel kept is opaque, as a dimmer folded into the copy needs: the frame clears to an
  // opaque colour and nothing replaces pixels with see-through ones.
  if (calls < kLeastStillCalls || !frame_.cleared || frame_.clear.a != 255) return;
  const auto replaces = [](const Call& call) {
    return call.texture && call.blend == SDL_BLENDMODE_NONE;
  };
  if (std::any_of(frame_.calls.begin(), frame_.calls.begin() + static_cast<std::ptrdiff_t>(calls),
                  replaces)) {
    return;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, texture) != 0) {
    SDL_DestroyTexture(texture);
    return;
  }
  const SDL_Rect whole{0, 0, width, height};
  Fill(renderer, whole, true, frame_.clear);
  DrawCalls(renderer, whole, true, 0, calls, nullptr);
  SDL_SetRenderTarget(renderer, target);
  still_ = {texture, calls, width, height};
}

void FrameReplay::DropStill() {
  if (still_.texture) SDL_DestroyTexture(still_.texture);
  still_ = {};
}

void FrameReplay::Fill(SDL_Renderer* renderer, const SDL_Rect& part, bool whole, SDL_Color color) {
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  if (whole) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    return;
  }
  // SDL_RenderClear ignores the clip; a fill that replaces the pixels clears the part.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderSetClipRect(renderer, &part);
  SDL_RenderFillRect(renderer, &part);
  SDL_SetRenderDrawBlendMode(renderer, blend);
}

void FrameReplay::Replay(SDL_Renderer* renderer, const SDL_Rect& part, bool whole) const {
  if (!still_.texture) {
    if (frame_.cleared) Fill(renderer, part, whole, frame_.clear);
    DrawCalls(renderer, part, whole, 0, frame_.calls.size(), nullptr);
    return;
  }
  Dimmer dimmer;
  const bool dims = FindDimmer(still_.calls, still_.width, still_.height, dimmer);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetTextureAlphaMod(still_.texture, 255);
  if (dims) {
    // The dimmer's share first, then the kept pixels' added: a blend of the dimmer over them.
    const SDL_Color c = dimmer.color;
    Fill(renderer, part, whole,
         {Through(0, c.r, c.a), Through(0, c.g, c.a), Through(0, c.b, c.a), 255});
    SDL_RenderSetClipRect(renderer, nullptr);
    const Uint8 kept = static_cast<Uint8>(255 - c.a);
    SDL_SetTextureBlendMode(still_.texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(still_.texture, kept, kept, kept);
  } else {
    SDL_SetTextureBlendMode(still_.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(still_.texture, 255, 255, 255);
  }
  SDL_RenderCopy(renderer, still_.texture, &part, &part);
  DrawCalls(renderer, part, whole, still_.calls, frame_.calls.size(), dims ? &dimmer : nullptr);
}

void FrameReplay::DrawCalls(SDL_Renderer* renderer, const SDL_Rect& part, bool whole,
                            std::size_t from, std::size_t to, const Dimmer* dimmer) const {
  std::size_t vertex = 0, index = 0;
  std::vector<SDL_Vertex> seen;  // a call's vertices seen through the dimmer
  for (std::size_t i = 0; i < to; ++i) {
    const Call& call = frame_.calls[i];
    SDL_Rect clip = part;
    bool visible = i >= from && !(dimmer && i == dimmer->call);
    if (visible && call.clipped && whole) {
      clip = call.clip;
    } else if (visible && call.clipped) {
      visible = SDL_IntersectRect(&call.clip, &part, &clip) == SDL_TRUE;
    }
    if (visible) {
      const SDL_Vertex* vertices = frame_.vertices.data() + vertex;
      if (dimmer && i < dimmer->call) {
        const SDL_Color c = dimmer->color;
        seen.assign(vertices, vertices + call.vertices);
        for (SDL_Vertex& v : seen) {
          v.color = {Through(v.color.r, c.r, c.a), Through(v.color.g, c.g, c.a),
                     Through(v.color.b, c.b, c.a), v.color.a};
        }
        vertices = seen.data();
      }
      SDL_RenderSetClipRect(renderer, whole && !call.clipped ? nullptr : &clip);
      if (call.texture) SDL_SetTextureBlendMode(call.texture, call.blend);
      SDL_RenderGeometry(renderer, call.texture, vertices, static_cast<int>(call.vertices),
                         frame_.indices.data() + index, static_cast<int>(call.indices));
    }
    vertex += call.vertices;
    index += call.indices;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

bool FrameReplay::Draw(SDL_Renderer* renderer) {
  bool drew = false;
  std::size_t head = 0;
  if (renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const SDL_Rect part = Changed(width, height, head);
    drew = !SDL_RectEmpty(&part);
    const bool whole = part.w == width && part.h == height;
    // Leading calls the same three frames running, under a frame drawn whole: likely to stay.
    const std::size_t steady = std::min(head, lastHead_);
    // What is kept goes when its calls change, and makes way for more that have held still.
    if (still_.texture && (head < still_.calls || still_.width != width ||
                           still_.height != height || (whole && steady > still_.calls))) {
      DropStill();
    }
    if (drew && whole && !still_.texture) KeepStill(renderer, steady, width, height);
    if (drew) Replay(renderer, part, whole);
  }
  std::swap(frame_, drawn_);
  drawnValid_ = renderer != nullptr;
  lastHead_ = head;
  frame_.Reset();
  made_.clear();
  clipped_ = false;
  return drew;
}

}  // namespace tarvex::engine
