#include "engine/sdl/FrameReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tarvex::engine {
namespace {

const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};

std::vector<SDL_Vertex> Square(float x, float y, float size, SDL_Color color) {
  return {{{x, y}, color, {0, 0}},
          {{x + size, y}, color, {1, 0}},
          {{x + size, y + size}, color, {1, 1}},
          {{x, y + size}, color, {0, 1}}};
}

// A software target that keeps its pixels between frames, as the page's canvas does.
struct Target {
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
      // One colour: SDL's software renderer samples a texel edge differently once clipped,
      // which the page's WebGL (a scissor test per pixel) never does.
      const Uint32 pixels[4] = {0x80ffc0ff, 0x80ffc0ff, 0x80ffc0ff, 0x80ffc0ff};
      SDL_UpdateTexture(texture, nullptr, pixels, 8);
    }
  }
  ~Target() {
    replay.Forget();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::vector<Uint32> Pixels() const {
    std::vector<Uint32> out(64 * 64);
    for (int y = 0; y < 64; ++y) {
      std::memcpy(&out[y * 64], static_cast<const char*>(surface->pixels) + y * surface->pitch,
                  64 * sizeof(Uint32));
    }
    return out;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  FrameReplay replay;
};

// A board-like frame: a clear, a clipped fill and a half-transparent picture.
struct Scene {
  float x = 20;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  int clipWidth = 40;
  bool picture = true;
  bool spark = false;
  Uint8 clearBlue = 30;
  void Hold(Target& t) const {
    t.replay.Clear({10, 20, clearBlue, 255});
    SDL_Rect clip{0, 0, clipWidth, 64};
    t.replay.Clip(&clip);
    t.replay.Add(nullptr, Square(4, 4, 30, {200, 0, 0, 255}), kQuad);
    t.replay.Clip(nullptr);
    if (spark) t.replay.Add(nullptr, Square(50, 4, 6, {0, 255, 0, 255}), kQuad);
    if (!picture) return;
    SDL_SetTextureBlendMode(t.texture, blend);
    t.replay.Add(t.texture, Square(x, 30, 16, {0, 0, 255, 128}), kQuad);
  }
};

bool Draw(Target& t) {
  const bool drew = t.replay.Draw(t.renderer);
  SDL_RenderPresent(t.renderer);
  return drew;
}

TEST(FrameReplayTest, AWholeFrameIsWhatDirectCallsDraw) {
  Target replayed, direct;
  ASSERT_NE(replayed.texture, nullptr);
  ASSERT_NE(direct.texture, nullptr);
  Scene{}.Hold(replayed);
  ASSERT_TRUE(Draw(replayed));
  SDL_SetRenderDrawColor(direct.renderer, 10, 20, 30, 255);
  SDL_RenderClear(direct.renderer);
  SDL_Rect clip{0, 0, 40, 64};
  SDL_RenderSetClipRect(direct.renderer, &clip);
  auto red = Square(4, 4, 30, {200, 0, 0, 255});
  SDL_RenderGeometry(direct.renderer, nullptr, red.data(), 4, kQuad.data(), 6);
  SDL_RenderSetClipRect(direct.renderer, nullptr);
  SDL_SetTextureBlendMode(direct.texture, SDL_BLENDMODE_BLEND);
  auto blue = Square(20, 30, 16, {0, 0, 255, 128});
  SDL_RenderGeometry(direct.renderer, direct.texture, blue.data(), 4, kQuad.data(), 6);
  SDL_RenderPresent(direct.renderer);
  EXPECT_EQ(replayed.Pixels(), direct.Pixels());
}

// Frame after frame the kept picture is what a whole fresh draw of the frame gives, though
// only the changed part was drawn, or nothing when nothing changed.
TEST(FrameReplayTest, DrawsOnlyWhatChangedAndKeepsThePictureWhole) {
  struct Case {
    std::string what;
    Scene scene;
    bool drawn;
    std::function<void(Target&)> before = nullptr;
  };
  const std::vector<Case> cases = {
      {"the first frame", {}, true},
      {"the same again", {}, false},
      {"and again", {}, false},
      {"a picture moved", {.x = 23}, true},
      {"held there", {.x = 23}, false},
      {"moved under the clipped fill", {.x = 2}, true},
      {"copied instead of blended", {.x = 2, .blend = SDL_BLENDMODE_NONE}, true},
      {"another clip", {.x = 2, .blend = SDL_BLENDMODE_NONE, .clipWidth = 30}, true},
      {"a picture gone", {.clipWidth = 30, .picture = false}, true},
      {"back again", {.clipWidth = 30}, true},
      {"a spark appeared between", {.clipWidth = 30, .spark = true}, true},
      {"and went", {.clipWidth = 30}, true},
      {"another clear colour", {.clipWidth = 30, .clearBlue = 90}, true},
      {"a texture made meanwhile",
       {.clipWidth = 30, .clearBlue = 90},
       true,
       [](Target& t) { FrameReplay::NoteNewTexture(t.texture); }},
      {"the target replaced",
       {.clipWidth = 30, .clearBlue = 90},
       true,
       [](Target& t) { t.replay.Forget(); }},
  };
  Target kept;
  ASSERT_NE(kept.texture, nullptr);
  for (const Case& c : cases) {
    if (c.before) c.before(kept);
    c.scene.Hold(kept);
    EXPECT_EQ(Draw(kept), c.drawn) << c.what;
    Target fresh;
    c.scene.Hold(fresh);
    ASSERT_TRUE(Draw(fresh));
    EXPECT_EQ(kept.Pixels(), fresh.Pixels()) << c.what;
  }
}

// A piece that appears or goes among the others costs its own part, not the whole target: a
// mark far from it outlives the frame.
TEST(FrameReplayTest, APieceAppearingOrGoingRedrawsOnlyItsPart) {
  Target kept;
  ASSERT_NE(kept.texture, nullptr);
  Scene{}.Hold(kept);
  ASSERT_TRUE(Draw(kept));
  for (const bool spark : {true, false}) {
    const Uint32 mark = 0x12345678;
    auto* pixels = static_cast<Uint32*>(kept.surface->pixels);
    pixels[63 * kept.surface->pitch / 4] = mark;
    Scene{.spark = spark}.Hold(kept);
    EXPECT_TRUE(Draw(kept)) << spark;
    EXPECT_EQ(pixels[63 * kept.surface->pitch / 4], mark) << spark;
    Target fresh;
    Scene{.spark = spark}.Hold(fresh);
    ASSERT_TRUE(Draw(fresh));
    for (int y = 0; y < 16; ++y) {
      for (int x = 44; x < 64; ++x) {
        EXPECT_EQ(kept.Pixels()[y * 64 + x], fresh.Pixels()[y * 64 + x])
            << spark << " " << x << "," << y;
      }
    }
  }
}

// A still board under moving confetti and an opening dialog: three board calls, a spark,
// a picture between them and the dimmer when asked, the dimmer over the whole target, and the
// dialog's picture above it.
struct Dialog {
  Uint8 boardRed = 200;
  float spark = 10;
  bool picture = false;
  Uint8 dim = 0;  // the dimmer's alpha; none at 0
  void Hold(Target& t) const {
    t.replay.Clear({10, 20, 30, 255});
    t.replay.Add(nullptr, Square(2, 2, 40, {boardRed, 0, 0, 255}), kQuad);
    t.replay.Add(nullptr, Square(20, 20, 40, {0, 160, 0, 200}), kQuad);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.replay.Add(t.texture, Square(30, 6, 20, {255, 255, 255, 255}), kQuad);
    t.replay.Add(nullptr, Square(spark, 40, 6, {250, 150, 60, 255}), kQuad);
    if (picture) t.replay.Add(t.texture, Square(spark, 10, 8, {255, 255, 255, 255}), kQuad);
    if (dim == 0) return;
    t.replay.Add(nullptr, Square(0, 0, 64, {10, 14, 30, dim}), kQuad);
    t.replay.Add(t.texture, Square(16, 16, 32, {255, 255, 255, dim}), kQuad);
  }
};

// Each channel of each pixel within `steps` of the other picture's.
void ExpectNear(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int steps,
                const std::string& what) {
  ASSERT_EQ(a.size(), b.size());
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF)));
    }
  }
  EXPECT_LE(worst, steps) << what;
}

// The leading calls that stay the same are kept once and copied; the kept picture goes when
// they change or the target is replaced, and every frame still shows what drawing it whole does
// (a dimmer folded into the copy within a step or two of SDL's software blending).
TEST(FrameReplayTest, KeepsTheStillLeadingCallsWhileTheyHold) {
  struct Case {
    std::string what;
    Dialog scene;
    std::size_t kept;  // leading calls kept after the frame
    int steps;         // how far a pixel may be from a whole fresh draw
    bool forget = false;
  };
  const std::vector<Case> cases = {
      {"the first frame", {}, 0, 0},
      {"the spark moved: only its part is drawn", {.spark = 14}, 0, 0},
      {"a dimmer fading in over the board held", {.spark = 18, .dim = 60}, 3, 2},
      {"fading on, from the copy", {.spark = 22, .dim = 120}, 3, 2},
      {"a picture between, not seen through", {.spark = 26, .picture = true, .dim = 170}, 3, 0},
      {"no dimmer", {.spark = 30}, 3, 0},
      {"the board changed under it", {.boardRed = 90, .spark = 34, .dim = 130}, 0, 0},
      {"held once", {.boardRed = 90, .spark = 38, .dim = 150}, 0, 0},
      {"held twice: kept anew", {.boardRed = 90, .spark = 42, .dim = 170}, 3, 2},
      {"the target replaced", {.boardRed = 90, .spark = 46, .dim = 170}, 0, 0, true},
  };
  Target kept;
  ASSERT_NE(kept.texture, nullptr);
  for (const Case& c : cases) {
    if (c.forget) kept.replay.Forget();
    c.scene.Hold(kept);
    EXPECT_TRUE(Draw(kept)) << c.what;
    EXPECT_EQ(kept.replay.StillCalls(), c.kept) << c.what;
    Target fresh;
    c.scene.Hold(fresh);
    ASSERT_TRUE(Draw(fresh));
    ExpectNear(kept.Pixels(), fresh.Pixels(), c.steps, c.what);
  }
}

}  // namespace
}  // namespace tarvex::engine
