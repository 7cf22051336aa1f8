#include "engine/sdl/TextRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/FontLibrary.h"

namespace tarvex::engine {
namespace {

// Run textures not drawn on the last frame go, least lately drawn first, once they take more than
// the budget; what the last frame drew stays whatever it takes.
TEST(TextRenderer, RunTexturesOverTheBudgetGoOnceNotDrawn) {
  FontLibrary fonts;
  std::string error;
  ASSERT_TRUE(fonts.Open(error)) << error;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    TextRenderer text(fonts);
    TextStyle style;
    const auto draw = [&](const std::string& utf8) {
      const TextRenderer::Layout& layout = text.Lay(utf8, style, 40, 0);
      EXPECT_NE(text.RunTexture(renderer, layout, layout.lines.at(0).runs.at(0)), nullptr);
    };
    draw("first");
    const size_t one = text.TextureBytes();
    ASSERT_GT(one, 0u);
    text.SetTextureBudget(0);
    text.NextFrame();
    draw("second");
    const size_t both = text.TextureBytes();
    ASSERT_GT(both, one);
    text.NextFrame();
    EXPECT_EQ(text.TextureBytes(), both - one) << "only the last frame's text stays";
    text.NextFrame();
    EXPECT_EQ(text.TextureBytes(), 0u);
    text.SetTextureBudget(one * 10);
    draw("third");
    for (int i = 0; i < 5; ++i) text.NextFrame();
    EXPECT_GT(text.TextureBytes(), 0u) << "within the budget, texts stay";
    text.ClearTextures();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace tarvex::engine
