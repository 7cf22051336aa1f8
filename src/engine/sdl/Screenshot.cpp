/*
 * Reads back what the renderer has drawn, at its full output size, and writes it to a PNG file,
 * reporting failure through the return value and `error`.
 */
#include "engine/sdl/Screenshot.h"

#include <stb/stb_image_write.h>

namespace tarvex::engine {

bool Screenshot::Save(SDL_Renderer* renderer, const std::string& pngPath, std::string& error) {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    error = "nothing to take a screenshot of";
    return false;
  }
  // Bytes in red, green, blue, alpha order, as PNG keeps them.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                         shot->pitch) == 0;
  if (!ok) error = "cannot save the screenshot " + pngPath + ": " + SDL_GetError();
  // stb returns 0 on failure and sets no SDL error, so this message names only the path.
  if (ok && stbi_write_png(pngPath.c_str(), w, h, 4, shot->pixels, shot->pitch) == 0) {
    ok = false;
    error = "cannot save the screenshot " + pngPath;
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace tarvex::engine
